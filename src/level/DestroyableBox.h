#pragma once
// A crate that breaks when a player character touches it or anything else hits it hard enough
// (the contact's total impulse above impulseToDestroy). Gentler touches leave it standing.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class DestroyableBox : public Component {
 public:
  static void Reflect(TypeBuilder<DestroyableBox>& t);

  float impulseToDestroy = 0;

  void OnCollisionEnter(const Collision& collision) override;
};
