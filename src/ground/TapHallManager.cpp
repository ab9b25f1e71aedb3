/*
 * Turns a held pointer into digs. Update casts the pointer onto a catcher surface and passes the
 * point to Press, which sweeps a sphere forward, announces tap targets, activates bonuses and
 * gathers the ground blocks it meets. With effects and a positive duration, the dig joins
 * groundDatas and grows frame by frame, taking its first step in the same Update; otherwise it is
 * carved at once. Positions of removed triangles end in CallEffect, which caps how many effects
 * they spawn.
 */
#include "ground/TapHallManager.h"

#include <algorithm>

#include "effects/VFXManager.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "ground/Ground.h"
#include "ground/GroundColliderTile.h"
#include "level/Bonus.h"
#include "core/LayersAndTagsUtility.h"

namespace {
constexpr float kTouchRayLength = 200.0f;
constexpr float kSweepLength = 9999.0f;
}  // namespace

void TapHallManager::Reflect(TypeBuilder<TapHallManager>& t) {
  BehaviourSingleton<TapHallManager>::ReflectSingleton(t);
  t.Field("mainCamera", &TapHallManager::mainCamera)
      .Field("pressableLayerMask", &TapHallManager::pressableLayerMask)
      .Field("mouseCatherLayerMask", &TapHallManager::mouseCatherLayerMask)
      .Field("startPressSize", &TapHallManager::startPressSize)
      .Field("fullPressSize", &TapHallManager::fullPressSize)
      .Field("pressAnimationDuration", &TapHallManager::pressAnimationDuration)
      .Field("maxEffectsPerTick", &TapHallManager::maxEffectsPerTick);
}

bool TapHallManager::TryGetMouseWorldPos(Vector3& point) const {
  return TryGetCatcherPoint(World::Current().pointer.position, point);
}

// The point is zeroed before any exit, so a caller that ignores the result, as
// MouseWorldCurrentPos does, reads the origin on a miss.
bool TapHallManager::TryGetCatcherPoint(const Vector2& screenPoint, Vector3& point) const {
  point = Vector3(0.0f);
  if (!mainCamera) {
    if (!_warnedNoCamera)
      Debug::LogWarning("TapHallManager on \"" + name() + "\": mainCamera is not set, touches dig nothing");
    _warnedNoCamera = true;
    return false;
  }
  Ray ray = mainCamera->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, kTouchRayLength, mouseCatherLayerMask)) return false;
  point = hit.point;
  return true;
}

Vector3 TapHallManager::MouseWorldCurrentPos() const {
  Vector3 point;
  TryGetMouseWorldPos(point);
  return point;
}

namespace {
struct PressAnnouncements {
  Event<> firstPress;
  Event<GameObject*> tapReached;
};
}  // namespace

Event<>& TapHallManager::FirstPressAction() { return WorldContext<PressAnnouncements>().firstPress; }
Event<GameObject*>& TapHallManager::TapReachedAction() { return WorldContext<PressAnnouncements>().tapReached; }

// Passing false for effects makes Press carve at full radius immediately; without a manager the
// call does nothing.
void TapHallManager::MakeStartHole(const Vector3& point, float radius) {
  if (TapHallManager* manager = Instance()) manager->Press(point, radius, false);
}

void TapHallManager::Update() {
  // A press on a button of the overlay is the button's, not a dig; a paused game digs nothing.
  const PointerState& pointer = World::Current().pointer;
  if (pointer.held && !pointer.pressedOnUI && Time::timeScale() > 0.0f) {
    // Fires once, even if this touch then misses the catcher.
    if (!isTapedBefore) {
      isTapedBefore = true;
      FirstPressAction().Invoke();
    }
    // A touch that misses every catcher surface digs nothing: pressing at the world origin
    // would open a hole where the player never touched.
    Vector3 point;
    if (TryGetMouseWorldPos(point)) Press(point, fullPressSize, true);
  }
  if (groundDatas.empty()) return;

  _positions_Buffer.clear();
  float dt = Time::deltaTime();
  {
    // Each block emits once for all the digs of this frame.
    Ground::RebuildBatch batch;
    // Runs backwards so that erasing is harmless to the walk: removing index 2 of 4 shifts only
    // index 3, which was already updated.
    for (size_t i = groundDatas.size(); i-- > 0;) {
      groundDatas[i]->Update(dt, _positions_Buffer);
      if (groundDatas[i]->isFinished) groundDatas.erase(groundDatas.begin() + static_cast<long>(i));
    }
  }
  CallEffect(_positions_Buffer);
  if (!_positions_Buffer.empty()) Haptics::Light();
}

void TapHallManager::Press(const Vector3& point, float radius, bool needEffects) {
  auto dig = std::make_unique<GroundAnimationData>();
  dig->Point = point;
  dig->RadiusStart = startPressSize;
  dig->RadiusMax = radius;
  dig->MaxDuration = pressAnimationDuration;

  int destroyableLayer = LayersAndTagsUtility::DestroyableDefault();
  int bonusLayer = LayersAndTagsUtility::Bonus();
  for (const RaycastHit& hit : Physics::SphereCastAll(point, radius, Math::Forward, kSweepLength, pressableLayerMask)) {
    if (!hit.collider) continue;
    // A tile's collider may sit on a child object, so the hit is mapped back before the layer, tag
    // and component checks.
    GameObject* object = GroundColliderTile::HitObject(hit.collider->gameObject());
    if (object->layer == destroyableLayer) {
      if (!object->CompareTag(LayersAndTagsUtility::TAG_DestroyOnTap)) continue;
      TapReachedAction().Invoke(object);
    } else if (object->layer == bonusLayer) {
      // Depth is ignored and the centre must lie within the radius, so merely touching the edge is
      // not enough: at radius 1, an offset of (0.6, 0.8, 5) has flat length 1 and counts.
      Vector3 d = object->transform().position() - point;
      d.z = 0.0f;
      if (radius >= Math::Magnitude(d))
        if (auto* bonus = object->GetComponent<Bonus>()) bonus->Activate();
    } else if (auto* ground = object->GetComponent<Ground>()) {
      // A block met through several of its colliders is pressed once.
      if (std::find(dig->GroundsToCheck.begin(), dig->GroundsToCheck.end(), ground) == dig->GroundsToCheck.end())
        dig->GroundsToCheck.emplace_back(ground);
    }
  }
  // Tap targets and bonuses have already reacted by now, even when no block was met.
  if (dig->GroundsToCheck.empty()) return;

  if (needEffects && pressAnimationDuration > 0.0f) {
    groundDatas.push_back(std::move(dig));
    return;
  }
  std::vector<Vector3> positions;
  // One press at the final radius replaces the growth; a null list skips collecting positions.
  for (const Handle<Ground>& ground : dig->GroundsToCheck)
    if (ground) ground->PressNow(point, radius, needEffects ? &positions : nullptr);
  if (needEffects) CallEffect(positions);
}

void TapHallManager::CallEffect(const std::vector<Vector3>& outPosList) const {
  size_t n = outPosList.size();
  if (n == 0) return;
  if (maxEffectsPerTick < static_cast<int>(n)) {
    // Zero or less turns effects off, and leaving here also keeps the division below from dividing
    // by zero.
    if (maxEffectsPerTick <= 0) return;
    size_t limit = static_cast<size_t>(maxEffectsPerTick);
    // Spreads the picks over the list: 10 positions with a limit of 4 give stride 2 and indices 0,
    // 2, 4, 6. Since n exceeds the limit, the stride is at least 1 and the last index stays below
    // n.
    size_t stride = n / limit;
    for (size_t k = 0; k < limit; ++k) VFXManager::OnGroundDestroy(outPosList[k * stride]);
    return;
  }
  for (const Vector3& position : outPosList) VFXManager::OnGroundDestroy(position);
}
