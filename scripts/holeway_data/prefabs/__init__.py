"""The shared prefabs under assets/prefabs/, one module per family, each with generate(tree)."""
