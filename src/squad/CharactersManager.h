#pragma once
// The books on the player's squad. For now: every player character of the scene is initiated
// when the manager is created and sorted into the start or the trapped list, and the start gate
// releases the waiting ones into the moving list. A character whose object is destroyed leaves
// every list at once, so no check ever reads the position of a gone character.
#include <vector>

#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"

class CharactersManager : public BehaviourSingleton<CharactersManager> {
 public:
  static void Reflect(TypeBuilder<CharactersManager>& t);

  float maxDToNotFight = 0.0f;
  float maxDToNotFinish = 0.0f;

  // Every character waiting at the start falls and joins the moving list.
  void ActivatePlayersOnStart();

  const std::vector<Handle<PlayerCharacter>>& PlayersWaitOnStart() const { return playersWaitOnStart; }
  const std::vector<Handle<PlayerCharacter>>& PlayersWaitRescue() const { return playersWaitRescue; }
  const std::vector<Handle<PlayerCharacter>>& PlayersCommonList() const { return playersCommonList; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCharacterDestroyed(CharacterBase* character);

  // Not owned: the scene owns its characters.
  std::vector<Handle<PlayerCharacter>> playersNotSorted;
  std::vector<Handle<PlayerCharacter>> playersWaitOnStart;
  std::vector<Handle<PlayerCharacter>> playersWaitRescue;
  std::vector<Handle<PlayerCharacter>> playersCommonList;
};
