/*
 * Lets a scene trigger an Animator through named operations. Play does nothing until the field is
 * set or Init has found an Animator.
 */
#include "devtools/AnimationTester_Animator.h"

#include "engine/GameObject.h"

void AnimationTester_Animator::Reflect(TypeBuilder<AnimationTester_Animator>& t) {
  t.Field("animator", &AnimationTester_Animator::animator)
      .Operation("Init", &AnimationTester_Animator::Init)
      .Operation("Play", &AnimationTester_Animator::Play);
}

void AnimationTester_Animator::Init() {
  // An assigned Animator is kept, so repeated Init calls are harmless.
  if (!animator) animator = gameObject()->GetComponent<Animator>();
}

void AnimationTester_Animator::Play() {
  if (animator) animator->SetTrigger("Play");
}
