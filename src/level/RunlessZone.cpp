/*
 * Entering and leaving the trigger set and clear a flag on the player character and keep the list
 * _held, which FixedUpdate walks to slow those still running. PlayerOf filters both trigger
 * events, so the two agree on who counts as a player.
 */
#include "level/RunlessZone.h"

#include <algorithm>
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "core/LayersAndTagsUtility.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

PlayerCharacter* RunlessZone::PlayerOf(Collider& other) {
  if (other.gameObject()->layer != LayersAndTagsUtility::Player()) return nullptr;
  return other.gameObject()->GetComponent<PlayerCharacter>();
}

void RunlessZone::OnTriggerEnter(Collider& other) {
  PlayerCharacter* player = PlayerOf(other);
  if (!player) return;
  player->IsRunBlockedByZone = true;
  if (std::none_of(_held.begin(), _held.end(), [player](const Handle<PlayerCharacter>& p) { return p.Get() == player; }))
    _held.emplace_back(player);
}

void RunlessZone::OnTriggerExit(Collider& other) {
  PlayerCharacter* player = PlayerOf(other);
  if (!player) return;
  player->IsRunBlockedByZone = false;
  // Handles whose character is gone are dropped here too, so they do not pile up in the list.
  std::erase_if(_held, [player](const Handle<PlayerCharacter>& p) { return !p || p.Get() == player; });
}

void RunlessZone::FixedUpdate() {
  float brake = kBrakeDeceleration * Time::fixedDeltaTime();
  for (const Handle<PlayerCharacter>& held : _held) {
    PlayerCharacter* player = held.Get();
    // One that another zone's exit let run again, or that is off the ground, is not held here.
    if (!player || !player->IsRunBlockedByZone || player->CurrentState() != CharacterState::Run || !player->rigidbody)
      continue;
    Vector3 v = player->rigidbody->velocity();
    float speed = std::hypot(v.x, v.z);
    // A zero speed would make the division below 0 / 0.
    if (speed <= 0.0f) continue;
    // With a step of 0.02 s the brake is 0.24: speed 3 gives k = 0.92, while speed 0.1 is clamped
    // to a stop instead of being turned backwards.
    float k = std::max(speed - brake, 0.0f) / speed;
    player->rigidbody->SetVelocity(Vector3(v.x * k, v.y, v.z * k));
  }
}
