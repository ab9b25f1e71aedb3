#pragma once
// The animation system of one World: every Animator and Animation clip player of it, run once per
// frame from the frame loop (after the per-frame work and routines, before the late work), in
// the order they woke. The first one to wake installs it.
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"

class Animator;
class Animation;

class AnimationWorld final : public AnimationSystem {
 public:
  // The current World's animation system, installed on first use.
  static AnimationWorld& Get();

  void Add(Animator* animator);
  void Add(Animation* animation);
  void Animate(float deltaTime) override;

 private:
  std::vector<Handle<Animator>> _animators;    // not owned; destroyed ones are dropped
  std::vector<Handle<Animation>> _animations;  // not owned; destroyed ones are dropped
};
