/*
 * Lets a scene start a legacy clip player through named operations; without a player, Play does
 * nothing.
 */
#include "devtools/AnimationTester_Legacy.h"

#include "engine/GameObject.h"

void AnimationTester_Legacy::Reflect(TypeBuilder<AnimationTester_Legacy>& t) {
  t.Field("anim", &AnimationTester_Legacy::anim)
      .Operation("Init", &AnimationTester_Legacy::Init)
      .Operation("Play", &AnimationTester_Legacy::Play);
}

void AnimationTester_Legacy::Init() {
  // The lookup runs only while the field is empty, so an assigned player is kept.
  if (!anim) anim = gameObject()->GetComponent<Animation>();
}

void AnimationTester_Legacy::Play() {
  if (anim) anim->Play();
}
