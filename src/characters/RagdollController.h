#pragma once
// Switches a character between its animated body (Animator on, root body dynamic, root collider
// on, limbs kinematic with colliders off) and loose physics limbs, the reverse of each.
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class RagdollController : public Component {
 public:
  static void Reflect(TypeBuilder<RagdollController>& t);

  bool needDisableAtStart = false;
  Handle<Rigidbody> mainRigidbody;  // if unset, the body on this object
  Handle<Collider> mainCollider;    // if unset, the collider on this object
  Handle<Animator> mainAnimator;    // may be absent
  std::vector<Handle<Rigidbody>> rigidbodiesInChildren;  // if empty, every body here and below
  std::vector<Handle<Collider>> collidersInChildren;     // if empty, every collider here and below

  // True: loose limbs; false: the animated body.
  void SetRagdoll(bool needRagdoll);

 protected:
  void Awake() override;
};
