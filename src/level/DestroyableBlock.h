#pragma once
// A wall made of fragments. The fragments stay kinematic (frozen in place) until the wall is
// broken; then the intact collider goes away, they are blown apart and thrown up, and each one
// shrinks to nothing and is removed. The wall's own object goes a moment after the last one.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class DestroyableBlock : public Component {
 public:
  static void Reflect(TypeBuilder<DestroyableBlock>& t);

  Handle<Collider> collider;                // the intact wall's collider; not owned
  std::vector<Handle<Rigidbody>> rigidbodies;  // the fragments; not owned
  float explosionForce = 0;
  float waitTimeBeforeDecrase = 0;  // seconds before the fragments start to shrink
  float decreaseDuration = 0;       // length of each fragment's shrink, in seconds
  // The upward throw every fragment gets on top of the blast.
  static constexpr float kThrowUp = 4.0f;
  static constexpr float kWallLinger = 0.1f;  // the wall's object outlives its fragments by this

  // Breaks the wall; a wall breaks once, later calls do nothing.
  void ToDestroy();
  // The blast's reach: the length of the wall's world scale / 10 × 2.
  float BlastRadius() const;
  bool isBroken() const { return _broken; }

  void Awake() override;

 private:
  bool _broken = false;
};
