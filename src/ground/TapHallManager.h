#pragma once
// Turns the player's touches into holes. While the pointer is held it finds the point under the
// finger on the touch-catcher surface, sweeps a sphere into the scene from there, opens the start
// gate or activates pickups it reaches, and starts a growing dig over the ground blocks it found.
// Each frame the running digs grow, a sample of the carved-away triangles puffs dust (capped per
// tick so a big hole does not flood the screen), and a light haptic buzz plays while carving.
#include <memory>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/physics/LayerMask.h"
#include "ground/GroundAnimationData.h"

class TapHallManager : public BehaviourSingleton<TapHallManager> {
 public:
  static constexpr float GRID_SIZE = 0.35f;  // target spacing of ground grid points
  static void Reflect(TypeBuilder<TapHallManager>& t);

  Handle<Camera> mainCamera;
  LayerMask pressableLayerMask;    // layers searched around a press point
  LayerMask mouseCatherLayerMask;  // the hidden plane the pointer ray is cast against
  float startPressSize = 0.0f;
  float fullPressSize = 0.0f;
  float pressAnimationDuration = 0.0f;  // 0 or less: a touch carves its full hole at once
  int maxEffectsPerTick = 0;
  bool isTapedBefore = false;
  std::vector<std::unique_ptr<GroundAnimationData>> groundDatas;  // owned; running digs, oldest first

  // The point of the touch-catcher surface under the pointer, or zero when the ray hits none.
  Vector3 MouseWorldCurrentPos() const;
  // The same, telling whether the ray hit a catcher surface at all.
  bool TryGetMouseWorldPos(Vector3& point) const;
  // The point of the catcher surface under a screen point (pixels); false when the ray hits none.
  bool TryGetCatcherPoint(const Vector2& screenPoint, Vector3& point) const;
  // Punches a hole at once, without effects (starting holes of a level).
  static void MakeStartHole(const Vector3& point, float radius);

  // For the layers above: the player's first press of the level (the hint goes), and each
  // tap-to-open object a press reached (the start gate opens), for the current World.
  static Event<>& FirstPressAction();
  static Event<GameObject*>& TapReachedAction();

  void Update() override;

 private:
  void Press(const Vector3& point, float radius, bool needEffects);
  // Dust effects for a batch of removed-triangle positions, at most maxEffectsPerTick of them.
  void CallEffect(const std::vector<Vector3>& outPosList) const;

  std::vector<Vector3> _positions_Buffer;  // removed-triangle positions of one frame
  mutable bool _warnedNoCamera = false;
};
