/*
 * Breaks the crate from its collision callback: a contact on the player layer is enough, anything
 * else must exceed the impulse limit.
 */
#include "level/DestroyableBox.h"

#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "core/LayersAndTagsUtility.h"

void DestroyableBox::Reflect(TypeBuilder<DestroyableBox>& t) {
  t.Field("impulseToDestroy", &DestroyableBox::impulseToDestroy);
}

void DestroyableBox::OnCollisionEnter(const Collision& collision) {
  if (!IsAlive()) return;  // already breaking: a second contact in the same step adds nothing
  const bool player = collision.gameObject && collision.gameObject->layer == LayersAndTagsUtility::Player();
  // The limit itself does not break it: with impulseToDestroy 5, an impulse of 5 leaves the crate
  // standing and 5.1 breaks it.
  if (!player && !(Math::Magnitude(collision.impulse) > impulseToDestroy)) return;
  VFXManager::OnBoxDestroy(transform().position());
  World::Current().Destroy(gameObject());
}
