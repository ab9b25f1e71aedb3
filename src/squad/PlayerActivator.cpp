#include "squad/PlayerActivator.h"

#include "engine/GameObject.h"
#include "ground/TapHallManager.h"
#include "level/DestroyableBlock.h"
#include "squad/CharactersManager.h"

void PlayerActivator::Reflect(TypeBuilder<PlayerActivator>& t) {
  t.Field("destroyableBlock", &PlayerActivator::destroyableBlock);
}

void PlayerActivator::Awake() { Listen(TapHallManager::TapReachedAction(), &PlayerActivator::OnTapReached); }

void PlayerActivator::OnTapReached(GameObject* object) {
  // The first gate on the reached object opens, as a lookup by type would find it.
  if (object == gameObject() && object->GetComponent<PlayerActivator>() == this) DestroyThis();
}

void PlayerActivator::DestroyThis() {
  ++_destroyThisCalls;
  if (CharactersManager* manager = CharactersManager::Instance()) manager->ActivatePlayersOnStart();
  if (destroyableBlock) destroyableBlock->ToDestroy();
}
