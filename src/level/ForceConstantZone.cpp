/*
 * Trigger events keep a list of the bodies inside, and each physics step pushes the bodies on that
 * list. Entering and leaving also switch character states, which happens once per event and not
 * per step. Without a triggerDetector nothing is subscribed, so the list stays empty and the zone
 * is idle.
 */
#include "level/ForceConstantZone.h"

#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "core/LayersAndTagsUtility.h"
#include "core/TriggerDetector.h"

namespace {
constexpr float kCheckRayLength = 999.0f;
}

void ForceConstantZone::Reflect(TypeBuilder<ForceConstantZone>& t) {
  t.Field("triggerDetector", &ForceConstantZone::triggerDetector)
      .Field("force", &ForceConstantZone::force)
      .Field("forceMode", &ForceConstantZone::forceMode)
      .Field("characterState", &ForceConstantZone::characterState)
      .Field("needNoObjectsBetween", &ForceConstantZone::needNoObjectsBetween)
      .Field("layersCheck", &ForceConstantZone::layersCheck)
      .Field("layersBlock", &ForceConstantZone::layersBlock);
}

void ForceConstantZone::OnEnable() {
  if (!triggerDetector) {
    Debug::LogWarning(gameObject()->name + " miss TriggerDetector !!!");
    return;
  }
  ListenWhileEnabled(triggerDetector->TriggerEnterActionDetailed, &ForceConstantZone::OnZoneEnter);
  ListenWhileEnabled(triggerDetector->TriggerExitActionDetailed, &ForceConstantZone::OnZoneExit);
  // The ray starts on the zone's own edge nearest its origin, so walls beside the zone count.
  const Vector3 own = transform().position();
  const Collider* volume = triggerDetector->gameObject()->GetComponent<Collider>();
  // Measured once per enabling, so a zone that moves afterwards keeps the old ray origin.
  _pointForCheckRay = volume ? volume->ClosestPointOnBounds(own) : own;
}

void ForceConstantZone::OnZoneEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  // A body is listed once; a duplicate entry would double its push.
  for (const auto& b : _affectedRigidbodies)
    if (b.Get() == body) return;  // another collider of a body already inside
  _affectedRigidbodies.emplace_back(body);

  PlayerCharacter* player = other.gameObject()->GetComponent<PlayerCharacter>();
  if (!player) return;
  const CharacterState z = characterState;
  const bool carries = z == CharacterState::Fly || z == CharacterState::Swim;
  // A trapped character leaves WaitRescue only through RescueMe, and a climbing one keeps its
  // state; zones set to other states push without switching anything.
  if (player->CurrentState() == CharacterState::WaitRescue) {
    if (carries) player->RescueMe(z);
  } else if (carries && player->CurrentState() != CharacterState::Climb) {
    player->SetCurrentState(z);
  }
}

void ForceConstantZone::OnZoneExit(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  auto it = std::find_if(_affectedRigidbodies.begin(), _affectedRigidbodies.end(),
                         [body](const Handle<Rigidbody>& b) { return b.Get() == body; });
  if (it == _affectedRigidbodies.end()) return;
  _affectedRigidbodies.erase(it);

  // Only Swim is undone on leaving; a character that leaves a Fly zone keeps its state here.
  CharacterBase* character = other.gameObject()->GetComponent<CharacterBase>();
  if (character && characterState == CharacterState::Swim && character->CurrentState() != CharacterState::Climb)
    character->SetCurrentState(CharacterState::Run);
}

bool ForceConstantZone::IsBlocked(const Rigidbody& body) const {
  const Vector3 toBody = body.position() - _pointForCheckRay;
  RaycastHit hit;
  // The first hit on layersCheck decides alone: a hit outside layersBlock counts as clear, even
  // with a blocking object behind it, and so does no hit.
  if (!Physics::Raycast(_pointForCheckRay, toBody, hit, kCheckRayLength, layersCheck)) return false;
  return LayersAndTagsUtility::IsLayerInMask(hit.collider->gameObject()->layer, layersBlock);
}

void ForceConstantZone::FixedUpdate() {
  // Walking backwards lets a dead entry be erased without skipping one, since only entries already
  // visited shift down.
  for (size_t i = _affectedRigidbodies.size(); i-- > 0;) {
    Rigidbody* body = _affectedRigidbodies[i].Get();
    if (!body) {
      _affectedRigidbodies.erase(_affectedRigidbodies.begin() + static_cast<long>(i));
      continue;
    }
    if (needNoObjectsBetween && IsBlocked(*body)) continue;
    // The step length scales the push: a force of 50 with a 0.02 s step passes 1 to AddForce,
    // which then applies forceMode.
    body->AddForce(force * Time::fixedDeltaTime(), forceMode);
  }
}
