#include "squad/CharactersManager.h"

#include <algorithm>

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

void CharactersManager::OnEnable() { CharacterBase::DestroyedAction.Add(this, &CharactersManager::OnCharacterDestroyed); }

void CharactersManager::OnDisable() { CharacterBase::DestroyedAction.Remove(this, &CharactersManager::OnCharacterDestroyed); }

void CharactersManager::OnCharacterDestroyed(CharacterBase* character) {
  // Whether a drowned character counts as dead is the squad's books to settle; until then it
  // simply leaves every list.
  auto drop = [character](std::vector<Handle<PlayerCharacter>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [character](const Handle<PlayerCharacter>& p) { return !p || p.Get() == character; }),
               list.end());
  };
  drop(playersNotSorted);
  drop(playersWaitOnStart);
  drop(playersWaitRescue);
  drop(playersCommonList);
}
