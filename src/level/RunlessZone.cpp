#include "level/RunlessZone.h"

#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "core/LayersAndTagsUtility.h"

void RunlessZone::OnTriggerEnter(Collider& other) { SetBlocked(other, true); }

void RunlessZone::OnTriggerExit(Collider& other) { SetBlocked(other, false); }

void RunlessZone::SetBlocked(Collider& other, bool blocked) {
  if (other.gameObject()->layer != LayersAndTagsUtility::Player()) return;
  if (auto* player = other.gameObject()->GetComponent<PlayerCharacter>()) player->IsRunBlockedByZone = blocked;
}
