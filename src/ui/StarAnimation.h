#pragma once
// One star slot of the win screen. Earned, it takes the star's sprite and colour (and shows its
// effect); animated, it grows from nothing while it turns and flashes, along three curves.
// Until its animation starts the slot is invisible (scale 0 from its first active frame).
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class StarAnimation : public Component {
 public:
  static void Reflect(TypeBuilder<StarAnimation>& t);

  // Set per scene.
  Handle<RectTransform> rectTransform;  // scaled and turned
  Handle<Image> image;                  // the star
  std::string starSprite;               // the earned look
  Color starColor{1.0f, 0.84f, 0.2f, 1.0f};
  Handle<Image> blinkImage;             // the flash over the star
  Handle<GameObject> effect;            // shown when earned; may be empty
  AnimationCurve sizeCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve eulerCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve alphaCurve = AnimationCurve::Linear(0, 0, 1, 1);
  float maxEuler = 0.0f;   // degrees at a curve value of 1
  float duration = 0.5f;   // seconds

  // Gives the slot the earned look.
  void SetActive();
  // Starts the grow-and-flash on this slot, with a ping when the star was earned.
  void StartAnimation();

 protected:
  void Start() override;

 private:
  Routine Animate();
  void Pose(float k);

  bool _earned = false;  // SetActive was called: its pop-in pings
};
