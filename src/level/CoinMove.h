#pragma once
// The coin's trip from where it was picked up to the on-screen counter: every frame it is drawn
// toward the point behind the counter (and toward its target object while that is near), and it
// switches itself off once it is within _distance of that point. A collider tagged _targetTag
// entering its trigger removes it.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class CoinMove : public Component {
 public:
  static void Reflect(TypeBuilder<CoinMove>& t);
  static constexpr float kFlightSpeed = 5.0f;      // fraction of the way to the counter per second
  static constexpr float kCounterDepth = 5.0f;     // how far in front of the camera the counter sits
  inline static const std::string TAG_CoinUI = "CoinUI";

  float _distance = 5;
  float _moveSpeed = 5;
  std::string _targetTag;

  // Re-aims at the world point that sits behind the counter in the current view.
  void SetUICoordTo3D();
  Vector3 targetPosition() const { return _targetPosition; }
  // Whether a counter and a camera were found, so the coin has somewhere to fly.
  bool hasFlightTarget() const { return _hasFlightTarget; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Handle<GameObject> _targetTransform;  // found by _targetTag; not owned
  Handle<GameObject> _coinUITransform;  // the counter, found by TAG_CoinUI; not owned
  Vector3 _coinPoint{0.0f};
  Vector3 _targetPosition{0.0f};
  bool _hasFlightTarget = false;  // a counter and a camera were found
};
