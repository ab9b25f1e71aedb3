#pragma once
// The older carver: while the pointer is held (at most once per cooldown), every TempPlane
// triangle within `radius` of the pointer's point is removed, nearest first, in batches of 50 -
// spread over real time when animated, all in the same frame otherwise.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"

class CustomTriangleDataOLD;

class TempMeshDivider : public Component {
 public:
  static void Reflect(TypeBuilder<TempMeshDivider>& t);
  static constexpr int kBatchSize = 50;
  static constexpr float kBatchPause = 0.01f;  // seconds of real time between animated batches

  Handle<Camera> mainCamera;
  float radius = 0.0f;
  LayerMask catcherLayerMask;
  LayerMask pressLayerMask;
  bool isAnimated = false;
  float lastTime = -99.0f;
  float cooldown = 0.05f;

  // The point of the catcher surface under the pointer, or zero when the ray hits none.
  Vector3 MouseWorldCurrentPos() const;

  void Update() override;
};
