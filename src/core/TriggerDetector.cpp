/*
 * Relays physics contacts to listeners. Each engine callback picks its pair of events and hands
 * them to RelayTrigger or RelayCollision, which test the other object's layer, raise the plain
 * event and then, if the parties survived it, the detailed one.
 */
#include "core/TriggerDetector.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "core/LayersAndTagsUtility.h"

void TriggerDetector::Reflect(TypeBuilder<TriggerDetector>& t) {
  t.Field("wishListLayerMask", &TriggerDetector::wishListLayerMask);
}

void TriggerDetector::OnTriggerEnter(Collider& other) {
  RelayTrigger(other, TriggerEnterAction, TriggerEnterActionDetailed);
}

void TriggerDetector::OnTriggerExit(Collider& other) {
  RelayTrigger(other, TriggerExitAction, TriggerExitActionDetailed);
}

void TriggerDetector::OnCollisionEnter(const Collision& collision) {
  RelayCollision(collision, CollisionEnterAction, CollisionEnterActionDetailed);
}

void TriggerDetector::OnCollisionExit(const Collision& collision) {
  RelayCollision(collision, CollisionExitAction, CollisionExitActionDetailed);
}

void TriggerDetector::RelayTrigger(Collider& other, Event<>& plain, Event<Collider&>& detailed) {
  if (!LayersAndTagsUtility::IsLayerInMask(other.gameObject()->layer, wishListLayerMask)) return;
  // A plain handler may destroy this detector or the other collider: then the detailed
  // callback has nothing left to report on.
  Handle<TriggerDetector> self(this);
  // Taken before the plain event, since a bare reference cannot show that its collider has been
  // destroyed.
  Handle<Collider> otherAlive(&other);
  plain.Invoke();
  // This test must precede any use of `detailed`, which refers to a member of this detector and
  // dies with it.
  if (!self || !otherAlive) return;
  detailed.Invoke(other);
}

void TriggerDetector::RelayCollision(const Collision& collision, Event<>& plain,
                                     Event<const Collision&>& detailed) {
  if (!collision.gameObject) return;
  if (!LayersAndTagsUtility::IsLayerInMask(collision.gameObject->layer, wishListLayerMask)) return;
  Handle<TriggerDetector> self(this);
  // A report without a collider gives an empty handle, so it raises the plain event but not the
  // detailed one.
  Handle<Collider> otherAlive(collision.collider);
  Handle<GameObject> otherObject(collision.gameObject);
  Handle<Rigidbody> otherBody(collision.rigidbody);
  plain.Invoke();
  if (!self || !otherAlive || !otherObject) return;
  // Checking the original pointer too lets a contact that never had a body take the ordinary path
  // below.
  if (collision.rigidbody && !otherBody) {
    // The body went but the collider stays: report the contact without the dead body.
    Collision withoutBody = collision;
    // The change is made on a copy because the report itself is const.
    withoutBody.rigidbody = nullptr;
    detailed.Invoke(withoutBody);
    return;
  }
  detailed.Invoke(collision);
}
