/*
 * A trigger entry leads to an immediate splash and a delayed removal of the object that entered.
 * The mass is read at entry, while the body surely exists, and the removal holds only a handle
 * because the object may vanish during the wait. Missing scene references cost a warning or an
 * effect, not a failure.
 */
#include "level/DeathGround.h"

#include "audio/Sound.h"
#include "core/CoroutineTemplate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "core/TriggerDetector.h"

void DeathGround::Reflect(TypeBuilder<DeathGround>& t) {
  t.Field("collider", &DeathGround::collider)
      .Field("triggerDetector", &DeathGround::triggerDetector)
      .Field("waterDropSplash", &DeathGround::waterDropSplash)
      .Field("massToScale", &DeathGround::massToScale);
}

void DeathGround::Awake() {
  if (!triggerDetector)
    Debug::LogWarning("DeathGround on \"" + name() + "\": triggerDetector is not set, the water swallows nothing");
  if (massToScale.length() == 0)
    Debug::LogWarning("DeathGround on \"" + name() + "\": massToScale has no keys, splashes keep their own size");
}

void DeathGround::OnEnable() {
  if (triggerDetector) ListenWhileEnabled(triggerDetector->TriggerEnterActionDetailed, &DeathGround::OnBodyEntered);
}

void DeathGround::OnBodyEntered(Collider& other) {
  // Colliders without a rigidbody, such as static scenery, neither splash nor get removed.
  Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  Splash(other, body->mass());
  // One removal per entering collider; an object already gone reads null and is left alone.
  Handle<GameObject> victim(other.gameObject());
  CoroutineTemplate::WaitAndDoCoroutine(this, kDestroyDelay, [victim] {
    if (victim) World::Current().Destroy(victim.Get());
  });
}

// The sound plays even when no splash effect is set.
void DeathGround::Splash(const Collider& other, float mass) {
  sound::Play(SoundId::Splash);
  if (!waterDropSplash) return;
  const Vector3 at = other.transform().position();
  // Clamping to the surface's bounds puts the splash where the body met the water; without a
  // collider the entering object's own position serves.
  const Vector3 point = collider ? collider->ClosestPointOnBounds(at) : at;
  GameObject* splash = Instantiate(waterDropSplash, point, Math::Euler(0.0f, Random::Range(0.0f, 360.0f), 0.0f));
  if (!splash) return;
  // One curve value scales all three axes: if mass 2 evaluates to 1.5, the scale becomes (1.5,
  // 1.5, 1.5).
  if (massToScale.length() > 0) splash->transform().SetLocalScale(Vector3(massToScale.Evaluate(mass)));
  World::Current().Destroy(splash, kSplashLife);
}
