#pragma once
// Relays the contact reports of its object's collider (a trigger volume or a solid one) to eight
// multicast callbacks, dropping every report whose other party lies on a layer outside
// `wishListLayerMask`. Listeners add their handlers when they become active and remove them when
// they become inactive; the detector itself only relays.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"

class Collider;

class TriggerDetector : public Component {
 public:
  static void Reflect(TypeBuilder<TriggerDetector>& t);

  Event<> TriggerEnterAction;
  Event<Collider&> TriggerEnterActionDetailed;  // the collider that entered
  Event<> TriggerExitAction;
  Event<Collider&> TriggerExitActionDetailed;  // the collider that left
  Event<> CollisionEnterAction;
  Event<const Collision&> CollisionEnterActionDetailed;
  Event<> CollisionExitAction;
  Event<const Collision&> CollisionExitActionDetailed;

  LayerMask wishListLayerMask;  // the layers whose contacts are relayed

  // Called by the physics world, never by the game.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  void RelayTrigger(Collider& other, Event<>& plain, Event<Collider&>& detailed);
  void RelayCollision(const Collision& collision, Event<>& plain, Event<const Collision&>& detailed);
};
