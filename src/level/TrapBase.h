#pragma once
// A base for traps that react when something starts touching them; on its own it does nothing.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class TrapBase : public Component {
 public:
  static void Reflect(TypeBuilder<TrapBase>&) {}

  // Traps that derive from this one react here.
  void OnCollisionEnter(const Collision& /*collision*/) override {}
};
