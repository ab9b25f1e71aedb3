#pragma once
// Turns its object once by a tween when it is created: _rotateValue degrees about its own axes
// over _rotateSpeed seconds with the ease _rotateEaseType, repeated without end when _isLoop is
// set. Turns beyond 360 degrees are kept (720 spins twice).
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/Tween.h"

class ObjectRotateControl : public Component {
 public:
  static void Reflect(TypeBuilder<ObjectRotateControl>& t);

  bool _isLoop = false;
  Ease _rotateEaseType = Ease::Linear;
  Vector3 _rotateValue{0.0f};
  float _rotateSpeed = 0;  // seconds one turn takes

  const TweenSequence& rotateSequence() const { return _rotateSequence; }

  void Start() override;
  void Update() override;

 private:
  TweenSequence _rotateSequence;
};
