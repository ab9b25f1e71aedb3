#include "squad/CharactersManager.h"

#include "engine/GameObject.h"

void CharactersManager::Reflect(TypeBuilder<CharactersManager>& t) {
  ReflectSingleton(t);
  t.Field("maxDToNotFight", &CharactersManager::maxDToNotFight)
      .Field("maxDToNotFinish", &CharactersManager::maxDToNotFinish);
}

void CharactersManager::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  for (PlayerCharacter* player : World::Current().FindObjectsOfType<PlayerCharacter>()) playersNotSorted.emplace_back(player);
  while (!playersNotSorted.empty()) {
    Handle<PlayerCharacter> player = playersNotSorted.back();
    playersNotSorted.pop_back();
    if (!player) continue;
    player->Initiate();
    if (player->CurrentState() == CharacterState::WaitStart)
      playersWaitOnStart.push_back(player);
    else if (player->CurrentState() == CharacterState::WaitRescue)
      playersWaitRescue.push_back(player);
    else
      Debug::LogError("Player " + player->gameObject()->name + " not WaitStart, not WaitRescue");
  }
}

void CharactersManager::ActivatePlayersOnStart() {
  while (!playersWaitOnStart.empty()) {
    Handle<PlayerCharacter> player = playersWaitOnStart.back();
    playersWaitOnStart.pop_back();
    if (!player) continue;
    player->SetCurrentState(CharacterState::Fall);
    playersCommonList.push_back(player);
  }
}
