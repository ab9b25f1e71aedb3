#include "squad/PlayerActivator.h"

#include "squad/CharactersManager.h"

void PlayerActivator::Reflect(TypeBuilder<PlayerActivator>&) {}

void PlayerActivator::DestroyThis() {
  ++_destroyThisCalls;
  if (CharactersManager* manager = CharactersManager::Instance()) manager->ActivatePlayersOnStart();
}
