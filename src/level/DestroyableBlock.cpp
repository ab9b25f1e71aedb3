/*
 * Breaks a wall into its fragments. ToDestroy releases the bodies, pushes them, and starts one
 * DecraseRoutine per fragment to shrink and remove it, while the wall's own object waits for a
 * later removal.
 */
#include "level/DestroyableBlock.h"

#include <algorithm>

#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {
// Waits, then shrinks the fragment from scale 1 to nothing over `duration` and removes it.
Routine DecraseRoutine(Handle<Rigidbody> fragment, float wait, float duration) {
  co_await WaitForSeconds{wait};
  float t = 0;
  // The handle is tested again after each frame's wait, as the fragment may be gone. A zero
  // duration skips the loop, and so the division, and the fragment is removed right after the
  // wait.
  while (fragment && t < duration) {
    fragment->transform().SetLocalScale(Vector3(1.0f - t / duration));
    co_await NextFrame{};
    t += Time::deltaTime();
  }
  if (fragment) World::Current().Destroy(fragment->gameObject());
}
}  // namespace

void DestroyableBlock::Reflect(TypeBuilder<DestroyableBlock>& t) {
  t.Field("collider", &DestroyableBlock::collider)
      .Field("rigidbodies", &DestroyableBlock::rigidbodies)
      .Field("explosionForce", &DestroyableBlock::explosionForce)
      .Field("waitTimeBeforeDecrase", &DestroyableBlock::waitTimeBeforeDecrase)
      .Field("decreaseDuration", &DestroyableBlock::decreaseDuration);
}

void DestroyableBlock::Awake() {
  if (rigidbodies.empty())
    Debug::LogWarning("DestroyableBlock on \"" + name() + "\": rigidbodies is empty; the wall breaks without fragments");
}

// A world scale of (1, 2, 2) has length 3 and gives a radius of 0.6.
float DestroyableBlock::BlastRadius() const { return Math::Magnitude(transform().lossyScale()) / 10.0f * 2.0f; }

void DestroyableBlock::ToDestroy() {
  if (_broken || !IsAlive()) return;
  // Set at once because the object stays alive while its fragments shrink, so IsAlive alone would
  // let a second call through.
  _broken = true;
  if (collider) collider->SetEnabled(false);
  // Must come before the forces below, which kinematic bodies ignore.
  for (auto& fragment : rigidbodies)
    if (fragment) fragment->SetIsKinematic(false);

  const Vector3 centre = transform().position();
  const float radius = BlastRadius();
  for (auto& fragment : rigidbodies) {
    if (!fragment) continue;
    fragment->AddExplosionForce(explosionForce, centre, radius);
    fragment->AddForce({0, kThrowUp, 0}, ForceMode::VelocityChange);
  }
  VFXManager::OnBoxDestroy(centre);

  const float wait = std::max(waitTimeBeforeDecrase, 0.0f);
  const float shrink = std::max(decreaseDuration, 0.0f);
  for (auto& fragment : rigidbodies)
    if (fragment) StartCoroutine(DecraseRoutine(fragment, wait, shrink));
  // The shrinking routines are started on this component, so its object has to outlast them: a
  // wait of 2 and a shrink of 1 remove it after 3.1 seconds.
  World::Current().Destroy(gameObject(), wait + shrink + kWallLinger);
}
