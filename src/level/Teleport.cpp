/*
 * OnEnable subscribes OnEnter to the entry volume; OnEnter places the touching object at the exit
 * and then announces the move if that object is on the player layer.
 */
#include "level/Teleport.h"

#include "engine/World.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "core/LayersAndTagsUtility.h"
#include "core/TriggerDetector.h"

namespace {
// Kept in the World's context, so the event and its listeners belong to one World rather than to
// the whole process.
struct TeleportAnnouncements {
  Event<> playerMoved;
};
}  // namespace

Event<>& Teleport::PlayerTeleportedAction() { return WorldContext<TeleportAnnouncements>().playerMoved; }

void Teleport::Reflect(TypeBuilder<Teleport>& t) {
  t.Field("triggerDetectorIn", &Teleport::triggerDetectorIn).Field("pointOut", &Teleport::pointOut);
}

void Teleport::OnEnable() {
  if (!triggerDetectorIn) {
    Debug::LogWarning(gameObject()->name + " miss TriggerDetector !!!");
    return;
  }
  ListenWhileEnabled(triggerDetectorIn->TriggerEnterActionDetailed, &Teleport::OnEnter);
}

void Teleport::OnEnter(Collider& other) {
  // Without an exit there is nowhere to go; nothing moves, and the camera is not told.
  if (!pointOut) return;
  GameObject* moved = other.gameObject();
  // Moves first, so that listeners to the event already find the object at the exit.
  moved->transform().SetPosition(pointOut->transform().position());
  if (moved->layer != LayersAndTagsUtility::Player()) return;
  PlayerTeleportedAction().Invoke();
}
