#pragma once
// Forwards the contact reports of its object's collider (trigger or solid) through eight events,
// filtered by `wishListLayerMask`: a report whose other party sits on a layer the mask leaves out
// reaches nobody. Beyond that filter it only passes reports on; listeners connect while they are
// enabled (Component::ListenWhileEnabled).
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
