/*
 * Runs the arena fight from arrival to outcome. A squad member entering the trigger is recorded
 * and sent to a waiting point; CharactersManager later raises StartFightAction, which pairs the
 * two sides. From then on each death or removal either re-pairs the survivors or ends the fight as
 * won or lost. _isFightNow and _isLost gate those reactions, so a loss before the fight starts
 * changes the lists but decides nothing here. Results go back through
 * CharactersManager::OnFightWin and the two announcements.
 */
#include "squad/FightZone.h"

#include <algorithm>

#include "camera/CameraController.h"
#include "core/CoroutineTemplate.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "core/TriggerDetector.h"
#include "squad/CharactersManager.h"
#include "core/OptionalManager.h"
#include "engine/World.h"

namespace {

// Drops entries whose handle is already empty along with the given character, so true means the
// list shrank, for either reason.
template <class T>
bool RemoveEvery(std::vector<Handle<T>>& list, const T* character) {
  const size_t before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [character](const Handle<T>& c) { return !c || c.Get() == character; }),
             list.end());
  return list.size() != before;
}

// Checks both the handle and IsDead, because a dead character can still be in the scene. An empty
// list gives false.
template <class T>
bool AnyLiving(const std::vector<Handle<T>>& list) {
  return std::any_of(list.begin(), list.end(), [](const Handle<T>& c) { return c.IsAlive() && !c->IsDead(); });
}

// The first of the nearest living candidates; null when none lives.
template <class T>
CharacterBase* Nearest(const std::vector<Handle<T>>& candidates, const Vector3& toPoint) {
  // Only distances under 9999 compete for best; first covers the case where every living candidate
  // is farther. With candidates at 12000 and 10000, best stays null and the one listed first, at
  // 12000, is returned. On equal distances the earlier entry wins.
  CharacterBase* best = nullptr;
  float bestDistance = 9999.0f;
  CharacterBase* first = nullptr;
  for (const auto& c : candidates) {
    if (!c.IsAlive() || c->IsDead()) continue;
    if (!first) first = c.Get();
    const float d = Math::Distance(toPoint, c->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = c.Get();
    }
  }
  return best ? best : first;
}

// The null test must come first, since the other two dereference the pointer.
bool IsGoneOrDead(const CharacterBase* c) { return !c || !c->IsAlive() || c->IsDead(); }

}  // namespace

namespace {
// Kept per World rather than in the arena, so listeners can connect without a FightZone at hand.
struct ArenaAnnouncements {
  Event<> lost, stopped;
};
}  // namespace

Event<>& FightZone::FightLostAction() { return WorldContext<ArenaAnnouncements>().lost; }
Event<>& FightZone::FightStoppedAction() { return WorldContext<ArenaAnnouncements>().stopped; }

void FightZone::Reflect(TypeBuilder<FightZone>& t) {
  ReflectSingleton(t);
  t.Field("triggerDetector", &FightZone::triggerDetector)
      .Field("waitPointBases", &FightZone::waitPointBases)
      .Field("offsets", &FightZone::offsets)
      .Field("CamPoint", &FightZone::CamPoint)
      .Field("laneHalfDepth", &FightZone::laneHalfDepth);
}

void FightZone::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  // Only enemies below this object in the hierarchy belong to the arena. All are listed before the
  // first Initiate runs.
  for (EnemyCharacter* enemy : gameObject()->GetComponentsInChildren<EnemyCharacter>()) Enemies.emplace_back(enemy);
  for (const auto& enemy : Enemies)
    if (enemy) enemy->Initiate();
  if (!triggerDetector) Debug::LogWarning("FightZone on \"" + name() + "\": triggerDetector is not set, nobody lines up");
  if (offsets.empty())
    Debug::LogWarning("FightZone on \"" + name() + "\": offsets is empty, every arrival waits at the base point");
}

void FightZone::OnEnable() {
  if (triggerDetector) ListenWhileEnabled(triggerDetector->TriggerEnterActionDetailed, &FightZone::OnEntered);
  ListenWhileEnabled(CharactersManager::StartFightAction(), &FightZone::StartFight);
  ListenWhileEnabled(PlayerCharacter::DeathAction(), &FightZone::OnPlayerDeath);
  ListenWhileEnabled(EnemyCharacter::DeathAction(), &FightZone::OnEnemyDeath);
  ListenWhileEnabled(CharacterBase::DestroyedAction(), &FightZone::OnCharacterDestroyed);
}

void FightZone::FixedUpdate() {
  if (!_isFightNow) return;
  for (const auto& p : _players) KeepInLane(p.Get());
  for (const auto& e : Enemies) KeepInLane(e.Get());
}

void FightZone::KeepInLane(CharacterBase* c) const {
  if (IsGoneOrDead(c) || !c->rigidbody) return;
  const float centre = transform().position().z;
  Vector3 position = c->transform().position();
  // With the arena at z 2 and laneHalfDepth 0.8 the lane runs from 1.2 to 2.8, so a fighter at 3.1
  // is put back to 2.8. laneHalfDepth must not be negative: std::clamp needs its lower bound no
  // greater than its upper one.
  const float held = std::clamp(position.z, centre - laneHalfDepth, centre + laneHalfDepth);
  // Exact comparison is sound here: clamp hands back an inside value unchanged.
  if (held == position.z) return;
  position.z = held;
  c->rigidbody->SetPosition(position);
  const Vector3 v = c->rigidbody->velocity();
  // Sideways speed is cleared, or the body would drift straight out again; x and y are kept so
  // that running and falling go on.
  c->rigidbody->SetVelocity(Vector3(v.x, v.y, 0.0f));
}

bool FightZone::HasLivingEnemy() const { return AnyLiving(Enemies); }
bool FightZone::HasLivingPlayer() const { return AnyLiving(_players); }

void FightZone::OnEntered(Collider& other) {
  PlayerCharacter* player = other.gameObject()->GetComponent<PlayerCharacter>();
  if (!player) {
    if (!_reportedStranger)
      Debug::LogWarning("FightZone on \"" + name() + "\": triggerDetector's wishListLayerMask lets in \"" +
                        other.gameObject()->name + "\", which is no squad member");
    _reportedStranger = true;
    return;
  }
  // A body sliding in after its death, or one on its way out of the scene, does not line up.
  if (player->IsDead() || !player->IsAlive()) return;
  // The trigger can report the same member again; a second entry would use up another waiting
  // point.
  for (const auto& p : _players)
    if (p.Get() == player) return;  // lines up once, even after leaving and coming back
  _players.emplace_back(player);
  Vector3 point = waitPointBases ? waitPointBases->transform().position() : transform().position();
  if (!offsets.empty()) {
    // Waiting points are dealt out in turn and wrap around: with three offsets the arrivals get 0,
    // 1, 2, then 0 again, so a fourth shares the first one's point.
    point = point + offsets[static_cast<size_t>(_curIndex)];
    if (++_curIndex >= static_cast<int>(offsets.size())) _curIndex -= static_cast<int>(offsets.size());
  }
  // The handle lets the check after ReachFightPoint notice a character that is gone by then.
  Handle<PlayerCharacter> arrival(player);
  arrival->ReachFightPoint(point);
  // Sent on at once (no enemy left, the fight already decided): no walk to the waiting point.
  if (arrival && !HasLivingEnemy() && arrival->RunToFightPointRoutineHandle())
    if (CharactersManager* books = OptionalManager<CharactersManager>(); books && books->isFightStarted())
      arrival->StopCoroutine(arrival->RunToFightPointRoutineHandle());
}

void FightZone::StartFight() {
  if (_isLost) return;  // the level is over; the enemies dance
  if (!HasLivingEnemy()) {
    SendOn();
    return;
  }
  _isFightNow = true;
  // Loops over a copy, so that _players may change during the calls below without invalidating the
  // iteration.
  const auto players = _players;
  for (const auto& p : players) {
    // StartFightAction is raised again for each late arrival; the state test leaves those already
    // fighting alone.
    if (!p || p->CurrentState() != CharacterState::WaitFight) continue;
    p->SetOpponent(GetNearestCharacter(p->transform().position(), true));
    p->StartFight(0.0f);
  }
  const auto enemies = Enemies;
  for (const auto& e : enemies) {
    if (!e || e->CurrentState() != CharacterState::WaitFight) continue;
    CharacterBase* opponent = GetNearestCharacter(e->transform().position(), false);
    if (!opponent) continue;  // nobody in the arena yet: it keeps waiting
    e->SetOpponent(opponent);
    e->StartFight(0.0f);
  }
}

// The walk to the waiting point is stopped before OnFightWin, which starts the run; otherwise both
// could steer the character. _isFightNow stays false and FightStoppedAction is not raised, as no
// fight took place.
void FightZone::SendOn() {
  for (const auto& p : _players)
    if (p && p->CurrentState() == CharacterState::WaitFight && p->RunToFightPointRoutineHandle())
      p->StopCoroutine(p->RunToFightPointRoutineHandle());
  if (CharactersManager* books = OptionalManager<CharactersManager>()) books->OnFightWin();
}

CharacterBase* FightZone::GetNearestCharacter(const Vector3& toPoint, bool needGetEnemy) const {
  return needGetEnemy ? Nearest(Enemies, toPoint) : Nearest(_players, toPoint);
}

// Callers first make sure the opposite side has someone living, so the search finds an opponent. A
// fighter that has none yet counts as one whose opponent is gone.
void FightZone::Repair(bool players) {
  auto repair = [this, players](CharacterBase* c) {
    if (IsGoneOrDead(c)) return;
    if (IsGoneOrDead(c->Opponent())) {
      c->SetOpponent(GetNearestCharacter(c->transform().position(), players));
      c->StartFight(Random::Range(0.01f, 0.4f));
    } else if (c->CurrentState() == CharacterState::FightWalk) {
      // A fighter still walking may now have someone nearer, so its target is chosen afresh even
      // though the old one lives.
      c->SetOpponent(GetNearestCharacter(c->transform().position(), players));
      c->StartFight(0.0f);
    }
  };
  if (players) {
    const auto list = _players;
    for (const auto& p : list) repair(p.Get());
  } else {
    const auto list = Enemies;
    for (const auto& e : list) repair(e.Get());
  }
}

void FightZone::OnEnemyDeath(EnemyCharacter* enemyCharacter) {
  // Done even outside a fight, so that HasLivingEnemy is right when the squad arrives.
  RemoveEvery(Enemies, enemyCharacter);
  if (!_isFightNow || _isLost) return;
  if (HasLivingEnemy())
    Repair(true);
  else
    OnWon();
}

void FightZone::OnWon() {
  // Cleared before anything is called, so a death during the calls below cannot decide the fight
  // again. The squad is running again by the time FightStoppedAction is heard.
  _isFightNow = false;
  if (CameraController* camera = OptionalManager<CameraController>()) camera->SetFightMode(false, nullptr);
  if (CharactersManager* books = OptionalManager<CharactersManager>()) books->OnFightWin();
  FightStoppedAction().Invoke();
}

void FightZone::OnPlayerDeath(PlayerCharacter* playerCharacter) {
  RemoveEvery(_players, playerCharacter);
  if (!_isFightNow || _isLost) return;
  if (HasLivingPlayer())
    Repair(false);
  else
    OnLost();
}

void FightZone::OnLost() {
  // Set first, so that deaths and late arrivals from here on are ignored. _isFightNow is left set,
  // which keeps the remaining enemies held in the lane while they dance.
  _isLost = true;
  const auto enemies = Enemies;
  for (const auto& e : enemies) {
    if (!e) continue;
    e->StopFight();
    e->SetCurrentState(CharacterState::Dance);
  }
  FightLostAction().Invoke();
  FightStoppedAction().Invoke();
}

void FightZone::OnCharacterDestroyed(CharacterBase* character) {
  // Set only for a character that vanished without dying; a dead one was already handled by its
  // death handler. RemoveEvery stands left of the && so that the list is cleaned in both cases.
  bool forgotten = false;
  if (auto* player = dynamic_cast<PlayerCharacter*>(character))
    forgotten = RemoveEvery(_players, player) && !player->IsDead();
  else if (auto* enemy = dynamic_cast<EnemyCharacter*>(character))
    forgotten = RemoveEvery(Enemies, enemy) && !enemy->IsDead();
  // Several removals in one frame share a single check.
  if (!forgotten || _destroyChecksPending) return;
  // Treated as a death next frame, for the same reason as the squad's books do: a scene being
  // unloaded must not win or lose the arena on its way out.
  _destroyChecksPending = true;
  CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] {
    _destroyChecksPending = false;
    // Tested again because the fight may have been decided during the wait.
    if (!_isFightNow || _isLost) return;
    // The loss is tested first: if both sides emptied in the same frame, the level is lost.
    if (!HasLivingPlayer()) {
      OnLost();
    } else if (!HasLivingEnemy()) {
      OnWon();
    } else {
      // The check does not record which side lost someone, so both are re-aimed.
      Repair(true);
      Repair(false);
    }
  });
}
