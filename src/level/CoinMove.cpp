/*
 * Moves a coin toward a world point that lies behind the screen counter. Awake finds the tagged
 * target and has SetUICoordTo3D turn the counter's screen position into that point; Update then
 * blends the coin's position toward it and switches the coin off when close.
 */
#include "level/CoinMove.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UILayout.h"

namespace {
// Where the counter shows on the screen: its laid-out pivot when it is a drawn element, else its
// position read as screen pixels.
Vector3 ScreenPointOf(GameObject& counter, const Camera& camera) {
  Vector2 screen(camera.pixelWidth(), camera.pixelHeight());
  for (const UIElement& e : CollectUI(World::Current(), screen))
    if (e.object == &counter) return Vector3(e.LocalToScreen(Vector2(0.0f)), 0.0f);
  return counter.transform().position();
}
}  // namespace

void CoinMove::Reflect(TypeBuilder<CoinMove>& t) {
  t.Field("_distance", &CoinMove::_distance)
      .Field("_moveSpeed", &CoinMove::_moveSpeed)
      .Field("_targetTag", &CoinMove::_targetTag);
}

void CoinMove::Awake() {
  if (!_targetTag.empty()) _targetTransform = World::Current().FindWithTag(_targetTag);
  SetUICoordTo3D();
}

void CoinMove::SetUICoordTo3D() {
  _coinUITransform = World::Current().FindWithTag(TAG_CoinUI);
  Camera* camera = Camera::main();
  // A failed recompute clears the flag too, which stops the flight toward the old point.
  _hasFlightTarget = _coinUITransform && camera;
  if (!_hasFlightTarget) {
    Debug::LogWarning("CoinMove on \"" + name() + "\": no object tagged \"" + TAG_CoinUI + "\"" +
                      (camera ? "" : " or no camera") + "; the coin has no counter to fly to");
    return;
  }
  _coinPoint = ScreenPointOf(*_coinUITransform, *camera) + Vector3(0, 0, kCounterDepth);
  // The z of _coinPoint is the depth in front of the camera. The result is a fixed world point, so
  // a camera that moves later needs another SetUICoordTo3D call.
  _targetPosition = camera->ScreenToWorldPoint(_coinPoint);
}

void CoinMove::Update() {
  if (!_targetTransform) return;
  const float dt = Time::deltaTime();
  Vector3 p = transform().position();
  const Vector3 target = _targetTransform->transform().position();
  if (Math::Distance(p, target) < _distance) p = Math::Lerp(p, target, Math::Clamp01(dt * _moveSpeed));
  // Each step covers a share of the remaining distance: at dt 0.02 the share is 0.1, so 10 units
  // become 9, then 8.1. Clamping stops a long frame from overshooting.
  if (_hasFlightTarget) p = Math::Lerp(p, _targetPosition, Math::Clamp01(dt * kFlightSpeed));
  transform().SetPosition(p);
  if (_hasFlightTarget && Math::Distance(p, _targetPosition) < _distance) gameObject()->SetActive(false);
}

void CoinMove::OnTriggerEnter(Collider& other) {
  if (!_targetTag.empty() && other.gameObject()->CompareTag(_targetTag)) World::Current().Destroy(gameObject());
}
