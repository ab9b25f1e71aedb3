/*
 * OnEnable listens to the collisions the detector passes on, and OnTouch answers them with a push
 * and a change of state.
 */
#include "level/Trampoline.h"

#include "characters/CharacterBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collision.h"
#include "core/TriggerDetector.h"

void Trampoline::Reflect(TypeBuilder<Trampoline>& t) {
  t.Field("triggerDetector", &Trampoline::triggerDetector)
      .Field("force", &Trampoline::force)
      .Field("forceMode", &Trampoline::forceMode);
}

void Trampoline::OnEnable() {
  if (!triggerDetector) {
    Debug::LogWarning(gameObject()->name + " miss TriggerDetector !!!");
    return;
  }
  ListenWhileEnabled(triggerDetector->CollisionEnterActionDetailed, &Trampoline::OnTouch);
}

void Trampoline::OnTouch(const Collision& collision) {
  // Without a rigidbody there is nothing to push, so a character is not put into Fly either.
  if (!collision.rigidbody) return;
  collision.rigidbody->AddForce(force, forceMode);
  if (!collision.gameObject) return;
  if (auto* character = collision.gameObject->GetComponent<CharacterBase>())
    character->SetCurrentState(CharacterState::Fly);
}
