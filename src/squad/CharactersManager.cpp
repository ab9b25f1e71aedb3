#include "squad/CharactersManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "camera/CameraController.h"
#include "core/CoroutineTemplate.h"
#include "effects/VFXManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "squad/FightZone.h"
#include "squad/Helicopter.h"
#include "core/OptionalManager.h"

namespace {
struct SquadAnnouncements {
  Event<> lose, startFight, win, allRescue;
  Event<const CharactersManager::PlayerList&, const std::vector<Handle<EnemyCharacter>>&> fightersChosen;
};
}  // namespace

Event<>& CharactersManager::LoseAction() { return WorldContext<SquadAnnouncements>().lose; }
Event<>& CharactersManager::StartFightAction() { return WorldContext<SquadAnnouncements>().startFight; }
Event<>& CharactersManager::WinAction() { return WorldContext<SquadAnnouncements>().win; }
Event<>& CharactersManager::AllRescueAction() { return WorldContext<SquadAnnouncements>().allRescue; }
Event<const CharactersManager::PlayerList&, const std::vector<Handle<EnemyCharacter>>&>&
CharactersManager::FightersChosenAction() {
  return WorldContext<SquadAnnouncements>().fightersChosen;
}

void CharactersManager::AnnounceAllRescued() {
  _allRescued = true;
  AllRescueAction().Invoke();
}

namespace {

using PlayerList = CharactersManager::PlayerList;

// Removes the first entry of the character; nothing when it is not listed.
void RemoveFirst(PlayerList& list, const PlayerCharacter* player) {
  auto it = std::find_if(list.begin(), list.end(), [player](const Handle<PlayerCharacter>& p) { return p.Get() == player; });
  if (it != list.end()) list.erase(it);
}

// Removes every entry of the character and every gone one; whether the character was listed.
bool RemoveEvery(PlayerList& list, const PlayerCharacter* player) {
  const size_t before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [player](const Handle<PlayerCharacter>& p) { return !p || p.Get() == player; }),
             list.end());
  return list.size() != before;
}

// Length of the difference in the x-y plane: depth never holds anything back.
float DistanceXY(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether a live member of the list stands nearer than maxD to the target.
bool AnyoneNear(const PlayerList& list, const Vector3& target, float maxD) {
  for (const auto& p : list)
    if (p.IsAlive() && DistanceXY(p->transform().position(), target) < maxD) return true;
  return false;
}

}  // namespace

void CharactersManager::Reflect(TypeBuilder<CharactersManager>& t) {
  ReflectSingleton(t);
  t.Field("maxDToNotFight", &CharactersManager::maxDToNotFight)
      .Field("maxDToNotFinish", &CharactersManager::maxDToNotFinish);
}

void CharactersManager::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  CameraController::SetLeaderQuery([self = Handle<CharactersManager>(this)]() -> PlayerCharacter* {
    return self ? self->GetPlayerForCamera() : nullptr;
  });
  for (PlayerCharacter* player : World::Current().FindObjectsOfType<PlayerCharacter>()) playersNotSorted.emplace_back(player);
  for (size_t i = playersNotSorted.size(); i-- > 0;) {
    Handle<PlayerCharacter> player = playersNotSorted[i];
    playersNotSorted.erase(playersNotSorted.begin() + static_cast<long>(i));
    if (!player) continue;
    player->Initiate();
    if (player->CurrentState() == CharacterState::WaitStart)
      playersWaitOnStart.push_back(player);
    else if (player->CurrentState() == CharacterState::WaitRescue)
      playersWaitRescue.push_back(player);
    else
      Debug::LogError("Player " + player->gameObject()->name + " not WaitStart, not WaitRescue");
  }
  // Nobody trapped means nobody left to rescue: report the rescue as complete. The game
  // controller is optional (test levels have none), so it is looked up quietly here and below.
  if (playersWaitRescue.empty())
    AnnounceAllRescued();
}

void CharactersManager::OnEnable() {
  ListenWhileEnabled(PlayerCharacter::RescueAction(), &CharactersManager::OnRescueAction);
  ListenWhileEnabled(PlayerCharacter::DeathAction(), &CharactersManager::OnPlayerDeath);
  ListenWhileEnabled(PlayerCharacter::ReachFightAction(), &CharactersManager::OnPlayerReachFight);
  ListenWhileEnabled(PlayerCharacter::ReachFinishAction(), &CharactersManager::OnPlayerReachFinish);
  ListenWhileEnabled(CharacterBase::DestroyedAction(), &CharactersManager::OnCharacterDestroyed);
}

void CharactersManager::ActivatePlayersOnStart() {
  for (size_t i = playersWaitOnStart.size(); i-- > 0;) {
    Handle<PlayerCharacter> player = playersWaitOnStart[i];
    playersWaitOnStart.erase(playersWaitOnStart.begin() + static_cast<long>(i));
    if (!player) continue;
    player->SetCurrentState(CharacterState::Fall);
    playersCommonList.push_back(player);
  }
}

void CharactersManager::OnRescueAction(PlayerCharacter* playerCharacter) {
  VFXManager::OnRescuePlayer(playerCharacter->transform().position());
  RemoveFirst(playersWaitRescue, playerCharacter);
  playersCommonList.emplace_back(playerCharacter);
  if (playersWaitRescue.empty())
    AnnounceAllRescued();
}

void CharactersManager::OnPlayerReachFight(PlayerCharacter* playerCharacter) {
  RemoveFirst(playersCommonList, playerCharacter);
  playersReadyToFight.emplace_back(playerCharacter);
  CheckAllReadyToFight();
}

void CharactersManager::CheckAllReadyToFight() {
  if (_isFightStarted) {
    StartFightLogic();  // a late arrival joins the running fight
    return;
  }
  if (playersReadyToFight.empty()) return;
  // The arena, the camera rig and the HUD may each be missing from a test level.
  FightZone* arena = OptionalManager<FightZone>();
  if (arena && AnyoneNear(playersCommonList, arena->transform().position(), maxDToNotFight)) return;
  _isFightStarted = true;
  // An arena without a living enemy has no fight to look at: its arrivals just run on.
  if (arena && arena->HasLivingEnemy())
    if (CameraController* camera = OptionalManager<CameraController>()) camera->SetFightMode(true, arena->CamPoint.Get());
  CoroutineTemplate::WaitAndDoCoroutine(this, 0.2f, [this] { StartFightLogic(); });
}

void CharactersManager::StartFightLogic() {
  for (size_t i = playersReadyToFight.size(); i-- > 0;) {
    Handle<PlayerCharacter> player = playersReadyToFight[i];
    playersReadyToFight.erase(playersReadyToFight.begin() + static_cast<long>(i));
    playersInFight.push_back(player);
  }
  FightZone* arena = OptionalManager<FightZone>();
  if (arena && arena->HasLivingEnemy())
    FightersChosenAction().Invoke(playersInFight, arena->Enemies);
  StartFightAction().Invoke();
}

void CharactersManager::OnFightWin() {
  for (size_t i = playersInFight.size(); i-- > 0;) {
    Handle<PlayerCharacter> player = playersInFight[i];
    playersInFight.erase(playersInFight.begin() + static_cast<long>(i));
    if (!player) continue;
    playersCommonList.push_back(player);
    player->StartRunAfterFight();
  }
}

void CharactersManager::OnPlayerReachFinish(PlayerCharacter* playerCharacter) {
  RemoveFirst(playersCommonList, playerCharacter);
  playersFinished.emplace_back(playerCharacter);
  CheckAllFinished();
}

void CharactersManager::CheckAllFinished() {
  if (playersFinished.empty() && _finishedAndGone == 0) return;
  if (Helicopter* helicopter = Helicopter::FinishHelicopter().Get())
    if (AnyoneNear(playersCommonList, helicopter->transform().position(), maxDToNotFinish)) return;
  WinAction().Invoke();
}

void CharactersManager::OnPlayerDeath(PlayerCharacter* playerCharacter) {
  RemoveFirst(playersCommonList, playerCharacter);
  RemoveFirst(playersReadyToFight, playerCharacter);
  RemoveFirst(playersInFight, playerCharacter);
  CheckAllDead();
  RecheckAfterLoss();
}

void CharactersManager::RecheckAfterLoss() {
  // Once the fight is decided every arrival is put in at once; nothing waits any more.
  if (!_isFightStarted) CheckAllReadyToFight();
  CheckAllFinished();
}

void CharactersManager::CheckAllDead() {
  if (playersCommonList.size() + playersReadyToFight.size() + playersInFight.size() + playersFinished.size() +
          static_cast<size_t>(_finishedAndGone) ==
      0)
    LoseAction().Invoke();
}

void CharactersManager::OnCharacterDestroyed(CharacterBase* character) {
  auto* player = dynamic_cast<PlayerCharacter*>(character);
  if (!player) return;
  // A finished member got out: gone from the scene, it still counts as a survivor.
  if (RemoveEvery(playersFinished, player)) ++_finishedAndGone;
  bool listed = false;
  for (PlayerList* list : {&playersNotSorted, &playersWaitOnStart, &playersWaitRescue, &playersCommonList,
                           &playersReadyToFight, &playersInFight})
    listed = RemoveEvery(*list, player) || listed;
  // A dead character's loss was booked when it died.
  if (!listed || player->IsDead() || _destroyChecksPending) return;
  // Booked as a death, checked next frame: a scene being unloaded destroys its characters root
  // by root, and its manager with them, and must not end the level on its way out.
  _destroyChecksPending = true;
  CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] {
    _destroyChecksPending = false;
    CheckAllDead();
    RecheckAfterLoss();
  });
}

PlayerCharacter* CharactersManager::GetPlayerForCamera() const {
  for (const PlayerList* list : {&playersInFight, &playersReadyToFight, &playersCommonList}) {
    PlayerCharacter* leader = nullptr;
    float leaderX = 0.0f;
    for (const auto& p : *list) {
      if (!p.IsAlive()) continue;  // a destroy may be asked for and not yet done
      const float x = p->transform().position().x;
      if (!leader || x > leaderX) {
        leader = p.Get();
        leaderX = x;
      }
    }
    if (leader) return leader;
  }
  return nullptr;
}
