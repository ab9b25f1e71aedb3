/*
 * Builds a one-step rotation tween from the fields in Start and advances it by the frame time in
 * Update.
 */
#include "level/ObjectRotateControl.h"

#include <cmath>
#include <sstream>

#include "engine/Log.h"
#include "engine/Time.h"

void ObjectRotateControl::Reflect(TypeBuilder<ObjectRotateControl>& t) {
  t.Field("_isLoop", &ObjectRotateControl::_isLoop)
      .Field("_rotateEaseType", &ObjectRotateControl::_rotateEaseType)
      .Field("_rotateValue", &ObjectRotateControl::_rotateValue)
      .Field("_rotateSpeed", &ObjectRotateControl::_rotateSpeed);
}

void ObjectRotateControl::Start() {
  // The negated comparison also catches NaN, which a plain test for 0 or less would let through
  // without a warning. The tween is still built and played after the warning.
  if (!(_rotateSpeed > 0.0f)) {
    std::ostringstream line;
    line << "ObjectRotateControl on \"" << name() << "\": _rotateSpeed " << _rotateSpeed
         << " is not above 0; the object is turned at once" << (_isLoop ? " and not looped" : "");
    Debug::LogWarning(line.str());
  }
  _rotateSequence = TweenSequence();
  _rotateSequence.AppendRotate(_rotateValue, _rotateSpeed, _rotateEaseType);
  if (_isLoop) _rotateSequence.SetLoops(TweenSequence::kEndless);
  _rotateSequence.Play(*gameObject());
}

void ObjectRotateControl::Update() { _rotateSequence.Update(Time::deltaTime()); }
