#include "level/Bonus.h"

#include "characters/PlayerCharacter.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
constexpr float kVerticalOnlyTime = 0.05f;

struct PickupAnnouncements {
  Event<const Bonus&> collected;
};

Routine ReleaseSideways(Handle<Rigidbody> body) {
  co_await WaitForSeconds{kVerticalOnlyTime};
  if (body) body->SetConstraints(Bonus::rigidbodyConstraintsNormal);
}
}  // namespace

Event<const Bonus&>& Bonus::CollectedAction() { return WorldContext<PickupAnnouncements>().collected; }

void Bonus::Awake() { Listen(PlayerCharacter::CatchAction(), &Bonus::OnCaught); }

void Bonus::OnCaught(GameObject* object) {
  // The first pickup on the touched object collects, as a lookup by type would find it.
  if (object == gameObject() && object->GetComponent<Bonus>() == this) Get();
}

void Bonus::Activate() {
  if (!rigidbody || !needEnableRigidbody) return;
  rigidbody->SetConstraints(rigidbodyConstraintsDebug);
  rigidbody->SetIsKinematic(false);
  // A second tap restarts the vertical-only phase rather than letting the first one end it early.
  StopCoroutine(_releaseRoutine);
  _releaseRoutine = StartCoroutine(ReleaseSideways(rigidbody));
}

void Bonus::Get() {
  if (!IsAlive()) return;  // two catchers in one step: the first one took it
  VFXManager::OnGetBonus(transform().position());
  CollectedAction().Invoke(*this);
  World::Current().Destroy(gameObject());
}
