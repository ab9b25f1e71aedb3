#include "game/StuckSquadWatcher.h"

#include <algorithm>

#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameC.h"
#include "ground/TapHallManager.h"
#include "level/ForceConstantZone.h"
#include "squad/CharactersManager.h"

void StuckSquadWatcher::Reflect(TypeBuilder<StuckSquadWatcher>& t) {
  t.Field("stillTime", &StuckSquadWatcher::stillTime)
      .Range(0.0f, 3600.0f)
      .Field("stillRadius", &StuckSquadWatcher::stillRadius)
      .Range(0.0f, 100.0f)
      .Field("restSpeed", &StuckSquadWatcher::restSpeed)
      .Range(0.0f, 100.0f)
      .Field("heldPatience", &StuckSquadWatcher::heldPatience)
      .Range(0.0f, 3600.0f);
}

namespace {

// The members who can still move on their own: running, queued at the arena or fighting.
std::vector<PlayerCharacter*> LivingMembers(const CharactersManager& books) {
  std::vector<PlayerCharacter*> out;
  for (const auto* list : {&books.PlayersCommonList(), &books.PlayersReadyToFight(), &books.PlayersInFight()})
    for (const auto& p : *list)
      if (p.IsAlive() && !p->IsDead() && p->gameObject()->activeInHierarchy()) out.push_back(p.Get());
  return out;
}

// Whether this member is busy with something that moves it by itself.
bool MemberBusy(const PlayerCharacter& member) {
  const CharacterState s = member.CurrentState();
  if (s == CharacterState::Climb || s == CharacterState::Fight || s == CharacterState::FightWalk) return true;
  if (member.stairBuffer()) return true;
  if (member.RunToFightPointRoutineHandle().IsRunning()) return true;
  return member.rigidbody && member.rigidbody->isKinematic();
}

}  // namespace

void StuckSquadWatcher::Restart() {
  _stuckFor = 0.0f;
  _looseBodies.clear();
  _looseBodiesGathered = false;
}

bool StuckSquadWatcher::SquadStoodStill(const std::vector<PlayerCharacter*>& living) {
  // Members gone from the books lose their spots; new ones (a friend just freed) get one and
  // count as a move.
  _spots.erase(std::remove_if(_spots.begin(), _spots.end(),
                              [&](const Spot& s) {
                                return std::find(living.begin(), living.end(), s.member.Get()) == living.end();
                              }),
               _spots.end());
  bool still = true;
  for (PlayerCharacter* member : living) {
    const Vector3 here = member->transform().position();
    auto spot = std::find_if(_spots.begin(), _spots.end(), [member](const Spot& s) { return s.member.Get() == member; });
    if (spot == _spots.end()) {
      _spots.push_back({Handle<PlayerCharacter>(member), here});
      still = false;
    } else if (Math::Distance(spot->at, here) > stillRadius) {
      spot->at = here;
      still = false;
    }
  }
  return still;
}

bool StuckSquadWatcher::SomethingUnderWay(const std::vector<PlayerCharacter*>& living) {
  const CharactersManager& books = *CharactersManager::Instance();
  if (!books.PlayersInFight().empty()) return true;
  if (books.isFightStarted() && !books.PlayersReadyToFight().empty()) return true;  // put in 0.2 s later
  for (PlayerCharacter* member : living)
    if (MemberBusy(*member)) return true;
  const World& world = World::Current();
  if (world.pointer.held && !world.pointer.pressedOnUI) return true;
  if (TapHallManager* digger = OptionalManager<TapHallManager>(); digger && !digger->groundDatas.empty()) return true;
  return LooseBodyMoving();
}

bool StuckSquadWatcher::HeldByZone(const std::vector<PlayerCharacter*>& living) const {
  if (std::any_of(living.begin(), living.end(), [](PlayerCharacter* m) { return m->IsRunBlockedByZone; })) return true;
  for (ForceConstantZone* zone : World::Current().EnlistedOnActiveObjects<ForceConstantZone>())
    for (const auto& body : zone->affectedRigidbodies())
      if (body && std::any_of(living.begin(), living.end(),
                              [&](PlayerCharacter* m) { return m->rigidbody.Get() == body.Get(); }))
        return true;
  return false;
}

bool StuckSquadWatcher::LooseBodyMoving() {
  // Gathered once per still spell: the scan of the whole level is the costly part.
  if (!_looseBodiesGathered) {
    _looseBodiesGathered = true;
    const World& world = World::Current();
    // A body is a character's when it or an ancestor holds one (GetComponentInParent without
    // its casts): an active body's ancestors are active, so the roster's list holds them all.
    std::vector<const GameObject*> holders;
    for (const CharacterBase* character : world.EnlistedOnActiveObjects<CharacterBase>())
      holders.push_back(character->gameObject());
    std::sort(holders.begin(), holders.end());
    auto heldByCharacter = [&](const GameObject* o) {
      for (; o; o = o->parent())
        if (std::binary_search(holders.begin(), holders.end(), o)) return true;
      return false;
    };
    for (Rigidbody* body : world.EnlistedOnActiveObjects<Rigidbody>())
      if (!heldByCharacter(body->gameObject())) _looseBodies.emplace_back(body);
  }
  for (const auto& body : _looseBodies)
    if (body && !body->isKinematic() && body->gameObject()->activeInHierarchy() &&
        Math::Magnitude(body->velocity()) > restSpeed)
      return true;
  return false;
}

void StuckSquadWatcher::Update() {
  if (_ended) return;
  GameC* game = OptionalManager<GameC>();
  CharactersManager* books = OptionalManager<CharactersManager>();
  if (!game || !books || game->isFinished()) return;
  // The gate is still closed: the player has not started, which is no reason to end.
  if (!books->PlayersWaitOnStart().empty()) return Restart();
  const std::vector<PlayerCharacter*> living = LivingMembers(*books);
  if (living.empty()) return Restart();  // the books decide a squad that is gone or home
  const bool still = SquadStoodStill(living);
  if (!still || SomethingUnderWay(living)) return Restart();
  _stuckFor += Time::deltaTime();
  if (_stuckFor < (HeldByZone(living) ? heldPatience : stillTime)) return;
  _ended = true;
  // Someone home and the rest stuck for good: the win only waited for those.
  if (!books->PlayersFinished().empty())
    game->OnWin();
  else
    game->OnLose();
}
