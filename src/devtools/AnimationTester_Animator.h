#pragma once
// A button's way to try an Animator's clips in a scene: Play sets its "Play" trigger.
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/Animator.h"

class AnimationTester_Animator : public Component {
 public:
  static void Reflect(TypeBuilder<AnimationTester_Animator>& t);

  Handle<Animator> animator;  // not owned; optional, the object's own when empty

  // Takes the Animator on this object when none is set.
  void Init();
  // Sets the trigger "Play".
  void Play();
};
