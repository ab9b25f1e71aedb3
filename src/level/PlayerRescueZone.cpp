/*
 * Runs one check on each touch the trigger detector reports, and spends the zone on the first
 * player character that passes it.
 */
#include "level/PlayerRescueZone.h"

#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "core/TriggerDetector.h"

void PlayerRescueZone::Reflect(TypeBuilder<PlayerRescueZone>& t) {
  t.Field("triggerDetector", &PlayerRescueZone::triggerDetector)
      .Field("playerCharacterToActivate", &PlayerRescueZone::playerCharacterToActivate);
}

void PlayerRescueZone::OnEnable() {
  if (triggerDetector) ListenWhileEnabled(triggerDetector->TriggerEnterActionDetailed, &PlayerRescueZone::OnTouch);
}

void PlayerRescueZone::OnTouch(Collider& other) {
  PlayerCharacter* rescuer = other.gameObject()->GetComponent<PlayerCharacter>();
  PlayerCharacter* trapped = playerCharacterToActivate.Get();
  // The trapped character may be inside its own zone, so its touch must leave the zone in place.
  if (!rescuer || rescuer == trapped) return;
  if (trapped && trapped->CurrentState() == CharacterState::WaitRescue) {
    // One trapped character cannot free another.
    if (rescuer->CurrentState() == CharacterState::WaitRescue) return;
    trapped->RescueMe(rescuer->CurrentState());
    if (TriggerDetector* detector = triggerDetector.Get()) {
      World::Current().Destroy(detector->gameObject());
    }
  }
  // Also reached when no trapped character is set or it has stopped waiting: the zone then goes
  // with nobody freed.
  gameObject()->SetActive(false);
}
