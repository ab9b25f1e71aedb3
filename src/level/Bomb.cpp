/*
 * Collecting the bomb breaks one wall, shows the blast, then destroys the pickup; its position is
 * read while the object still exists. Get never calls the base version, so Bonus::CollectedAction
 * is not raised for a bomb. A search that finds nothing still uses the bomb up.
 */
#include "level/Bomb.h"

#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "core/LayersAndTagsUtility.h"

void Bomb::Reflect(TypeBuilder<Bomb>& t) {
  ReflectBonus(t);
  t.Field("destroyableBlock", &Bomb::destroyableBlock);
}

void Bomb::Get() {
  if (!IsAlive()) return;
  if (destroyableBlock)
    destroyableBlock->ToDestroy();
  else
    BreakNearestWall();
  VFXManager::OnBombDestroy(transform().position());
  World::Current().Destroy(gameObject());
}

void Bomb::BreakNearestWall() {
  const int layer = LayersAndTagsUtility::DestroyableDefault();
  // The layer becomes a one-bit mask, so layer 8 gives 256; masking with 31 keeps the shift in
  // range.
  const auto hits = Physics::BoxCastAll(Vector3(0.0f), Vector3(kSearchHalfSize), Math::Up, Math::Identity, kSearchSweep,
                                        static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)));
  const Vector3 here = transform().position();
  GameObject* nearest = nullptr;
  float best = 0;
  for (const RaycastHit& hit : hits) {
    GameObject* object = hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider ? hit.collider->gameObject() : nullptr;
    if (!object || !object->IsAlive()) continue;
    // Distance is measured from the bomb, although the sweep starts at the origin.
    const float d = Math::Distance(object->transform().position(), here);
    if (!nearest || d < best) nearest = object, best = d;  // equal distances: the first hit stays
  }
  if (!nearest) return;
  if (auto* wall = nearest->GetComponent<DestroyableBlock>()) {
    destroyableBlock = wall;
    wall->ToDestroy();
  } else {
    VFXManager::OnBoxDestroy(nearest->transform().position());
    World::Current().Destroy(nearest);
  }
}
