#pragma once
// A button's way to try a simple clip player in a scene: Play plays its default clip.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/Animation.h"

class AnimationTester_Legacy : public Component {
 public:
  static void Reflect(TypeBuilder<AnimationTester_Legacy>& t);

  Handle<Animation> anim;  // not owned; optional, the object's own when empty

  // Takes the clip player on this object when none is set.
  void Init();
  // Plays the player's default clip from its start.
  void Play();
};
