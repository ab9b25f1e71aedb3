/*
 * Opening the gate counts the call, then releases the waiting characters before breaking the wall;
 * a missing manager or wall skips only its own step.
 */
#include "squad/PlayerActivator.h"

#include "level/DestroyableBlock.h"
#include "squad/CharactersManager.h"

void PlayerActivator::Reflect(TypeBuilder<PlayerActivator>& t) {
  t.Field("destroyableBlock", &PlayerActivator::destroyableBlock);
}

void PlayerActivator::DestroyThis() {
  ++_destroyThisCalls;
  if (CharactersManager* manager = CharactersManager::Instance()) manager->ActivatePlayersOnStart();
  if (destroyableBlock) destroyableBlock->ToDestroy();
}
