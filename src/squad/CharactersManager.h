#pragma once
// The books on the player's squad. Each member sits in no more than one of six lists: still at
// the start, trapped, running, queued at the arena, fighting, or home. The characters' own
// announcements move them between lists, and the lists decide when the fight starts, when
// the level is won and when it is lost. A character removed from the scene without dying (the
// water) is booked as dead and leaves every list at once, so no check ever reads a gone one.
#include <vector>

#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"
#include "engine/Event.h"
#include "squad/ViewSubjects.h"

class EnemyCharacter;

class CharactersManager : public BehaviourSingleton<CharactersManager> {
 public:
  using PlayerList = std::vector<Handle<PlayerCharacter>>;  // not owned: the scene owns its characters

  static void Reflect(TypeBuilder<CharactersManager>& t);

  // The squad's announcements, held by the current World.
  // Nobody is left moving, waiting at the arena, fighting or finished.
  static Event<>& LoseAction();
  // Squad members were put into the fight (again for every later arrival).
  static Event<>& StartFightAction();
  // A member reached the finish and no moving member is near it.
  static Event<>& WinAction();
  // Every trapped character is free, or there were none (the game controller counts it for stars).
  static Event<>& AllRescueAction();
  // Fighters were put against a living arena: the fight's display shows both sides.
  static Event<const PlayerList&, const std::vector<Handle<EnemyCharacter>>&>& FightersChosenAction();
  // Whether AllRescueAction has been raised in this level.
  bool IsAllRescued() const { return _allRescued; }

  // Set per scene. Distances are taken in the x-y plane; depth never holds anything back.
  float maxDToNotFight = 0.0f;   // a moving member nearer the arena than this holds the fight back
  float maxDToNotFinish = 0.0f;  // a moving member nearer the helicopter than this holds the win back

  // Every character waiting at the start falls and joins the moving list.
  void ActivatePlayersOnStart();
  // The arena is won: every fighter returns to the moving list and runs on.
  void OnFightWin();
  // The leader: the farthest along +x among the fighters, else those waiting at the arena, else
  // the moving ones; null when all three are empty. Never a destroyed character.
  PlayerCharacter* GetPlayerForCamera() const;

  bool isFightStarted() const { return _isFightStarted; }

  const PlayerList& PlayersNotSorted() const { return playersNotSorted; }
  const PlayerList& PlayersWaitOnStart() const { return playersWaitOnStart; }
  const PlayerList& PlayersWaitRescue() const { return playersWaitRescue; }
  const PlayerList& PlayersCommonList() const { return playersCommonList; }
  const PlayerList& PlayersReadyToFight() const { return playersReadyToFight; }
  const PlayerList& PlayersInFight() const { return playersInFight; }
  const PlayerList& PlayersFinished() const { return playersFinished; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnRescueAction(PlayerCharacter* playerCharacter);
  void OnPlayerReachFight(PlayerCharacter* playerCharacter);
  void OnPlayerReachFinish(PlayerCharacter* playerCharacter);
  void OnPlayerDeath(PlayerCharacter* playerCharacter);
  void OnCharacterDestroyed(CharacterBase* character);

  void CheckAllDead();
  void CheckAllReadyToFight();
  void CheckAllFinished();
  void StartFightLogic();
  void AnnounceAllRescued();
  // After a loss in the squad: the member the fight or the win waited for may be the one gone.
  void RecheckAfterLoss();

  PlayerList playersNotSorted;  // only while the manager is created
  PlayerList playersWaitOnStart;
  PlayerList playersWaitRescue;
  PlayerList playersCommonList;
  PlayerList playersReadyToFight;
  PlayerList playersInFight;
  PlayerList playersFinished;
  bool _isFightStarted = false;  // never reset within a level
  int _finishedAndGone = 0;      // finished members since removed from the scene
  bool _destroyChecksPending = false;
  bool _allRescued = false;
  ViewSubjects _viewSubjects;  // what an upright screen's camera holds
};
