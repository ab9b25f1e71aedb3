/*
 * Finds or installs the animation system of the current World and steps its registered players,
 * Animators before Animations. Members are held by handle, so a destroyed one is skipped and its
 * entry removed after the pass.
 */
#include "engine/animation/AnimationWorld.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace {
// Runs each live, active and enabled member; members added meanwhile wait for the next frame.
template <class T>
void RunAll(std::vector<Handle<T>>& members, float deltaTime) {
  size_t count = members.size();
  bool holes = false;
  // Access by index is needed: Animate can run operations that add members, and growth of the
  // vector would invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    T* member = members[i].Get();
    if (!member || !member->IsAlive()) {
      holes = true;
      continue;
    }
    if (member->isActiveAndEnabled()) member->Animate(deltaTime);
  }
  if (holes)
    members.erase(std::remove_if(members.begin(), members.end(), [](const Handle<T>& h) { return !h.Get(); }),
                  members.end());
}
}  // namespace

AnimationWorld& AnimationWorld::Get() {
  World& w = World::Current();
  if (auto* a = dynamic_cast<AnimationWorld*>(w.animation())) return *a;
  assert(!w.animation() && "AnimationWorld::Get: another AnimationSystem is installed in this World");
  auto created = std::make_unique<AnimationWorld>();
  // Taken before the move, since the World owns the system afterwards.
  AnimationWorld* raw = created.get();
  w.SetAnimation(std::move(created));
  return *raw;
}

void AnimationWorld::Add(Animator* animator) { _animators.emplace_back(animator); }
void AnimationWorld::Add(Animation* animation) { _animations.emplace_back(animation); }

void AnimationWorld::Animate(float deltaTime) {
  RunAll(_animators, deltaTime);
  RunAll(_animations, deltaTime);
}
