#pragma once
// The digging hint: a hand fades in, draws a line, and both fade away, over and over until the
// first press that digs ground. With a camera it stands over its world point wherever the view
// shows it (an upright screen frames the level its own way).
#include "core/BehaviourSingleton.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class TutorialCustomAnimation : public BehaviourSingleton<TutorialCustomAnimation> {
 public:
  static void Reflect(TypeBuilder<TutorialCustomAnimation>& t);

  Handle<RectTransform> sizerRT;  // its height is the line's length now
  Handle<Image> handImage;
  Handle<Image> lineImage;
  float showHideTime = 0.5f;    // seconds of the hand's fade-in and of the common fade-out
  float waitTime = 0.3f;        // seconds after each phase
  float fullLengthTime = 1.0f;  // seconds the line takes to grow
  float fullLength = 200.0f;    // canvas units
  Handle<Camera> cam;           // may be left empty: the hint stays where the scene put it
  Vector3 worldPoint{0.0f};     // where the hand points, with a camera

  static inline const Color color0{1.0f, 1.0f, 1.0f, 0.0f};  // transparent white
  static inline const Color colorW{1.0f, 1.0f, 1.0f, 1.0f};  // opaque white

  // Makes the hint's object inactive, which ends its loop; nothing when the level has no hint.
  static void Disable();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  Routine HintLoop();
  void SetLength(float length);
};
