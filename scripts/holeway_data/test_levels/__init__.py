"""The test levels under tests/, one module per folder, each with FOLDER and generate(tree). The
levels are for headless tests, benchmarks and pictures; none is in the game's scene list."""
