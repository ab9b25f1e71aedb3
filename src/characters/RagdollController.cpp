/*
 * Completes its references on waking, then flips the root parts and the limb parts to opposite
 * settings in one call. Both directions use the same code, with the flag negated for one side.
 */
#include "characters/RagdollController.h"

#include "engine/GameObject.h"

void RagdollController::Reflect(TypeBuilder<RagdollController>& t) {
  t.Field("needDisableAtStart", &RagdollController::needDisableAtStart)
      .Field("mainRigidbody", &RagdollController::mainRigidbody)
      .Field("mainCollider", &RagdollController::mainCollider)
      .Field("mainAnimator", &RagdollController::mainAnimator)
      .Field("rigidbodiesInChildren", &RagdollController::rigidbodiesInChildren)
      .Field("collidersInChildren", &RagdollController::collidersInChildren);
}

void RagdollController::Awake() {
  if (!mainRigidbody) mainRigidbody = GetComponent<Rigidbody>();
  if (!mainCollider) mainCollider = GetComponent<Collider>();
  // A list filled in the scene is kept as it is; only an empty one is gathered from the hierarchy.
  if (rigidbodiesInChildren.empty())
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) rigidbodiesInChildren.push_back(body);
  if (collidersInChildren.empty())
    for (Collider* collider : gameObject()->GetComponentsInChildren<Collider>(true))
      collidersInChildren.push_back(collider);
  // Must follow the gathering, or the limbs found above would be missed. With the flag off, the
  // scene's own settings stay until the first SetRagdoll call.
  if (needDisableAtStart) SetRagdoll(false);
}

void RagdollController::SetRagdoll(bool needRagdoll) {
  if (mainAnimator) mainAnimator->SetEnabled(!needRagdoll);
  if (mainRigidbody) mainRigidbody->SetIsKinematic(needRagdoll);
  if (mainCollider) mainCollider->SetEnabled(!needRagdoll);
  // The arrays come last, so a main body or collider listed in them ends with the array's setting.
  for (auto& body : rigidbodiesInChildren)
    if (body) body->SetIsKinematic(!needRagdoll);
  for (auto& collider : collidersInChildren)
    if (collider) collider->SetEnabled(needRagdoll);
}
