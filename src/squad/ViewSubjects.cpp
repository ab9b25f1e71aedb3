#include "squad/ViewSubjects.h"

#include "characters/EnemyCharacter.h"
#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "level/TapHint.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/PlayerActivator.h"

namespace {
// The gate's wall is 1.2 wide and 2.4 tall about its origin; a hanging pickup about 0.8 across.
const Vector3 kGateHalf{0.6f, 1.2f, 0.0f};
constexpr float kPickupHalf = 0.4f;
// Before the release the view looks this far past the gate and down from its floor, as room allows.
const Vector3 kAheadOfGate{8.0f, -4.0f, 0.0f};
// The floor under an arena is this deep; below it the view would show the level's underside.
constexpr float kArenaFloorDepth = 4.5f;

template <class Character>
void AddLiving(const std::vector<Handle<Character>>& list, FramingSubjects& out) {
  for (const Handle<Character>& c : list)
    if (c && !c->IsDead()) out.AddFigure(c->transform().position());
}
}  // namespace

void ViewSubjects::FindLevelPieces() {
  _gates.clear();
  _tappables.clear();
  for (PlayerActivator* gate : World::Current().FindObjectsOfType<PlayerActivator>()) _gates.emplace_back(gate);
  for (TapHint* hint : World::Current().FindObjectsOfType<TapHint>()) _tappables.emplace_back(hint);
}

void ViewSubjects::Collect(const CharactersManager& books, FramingSubjects& out) const {
  FightZone* arena = OptionalManager<FightZone>();
  if (books.isFightStarted() && arena && arena->HasLivingEnemy() &&
      !(books.PlayersInFight().empty() && books.PlayersReadyToFight().empty())) {
    AddLiving(books.PlayersInFight(), out);
    AddLiving(books.PlayersReadyToFight(), out);
    AddLiving(arena->Enemies, out);
    out.lowestShown = arena->transform().position().y - kArenaFloorDepth;
    return;
  }
  if (books.PlayersWaitOnStart().empty()) return;
  AddLiving(books.PlayersWaitOnStart(), out);
  for (const Handle<PlayerActivator>& gate : _gates) {
    if (!gate || gate->isOpened()) continue;
    const Vector3 at = gate->transform().position();
    out.must.push_back(at - kGateHalf);
    out.must.push_back(at + kGateHalf);
    out.wish.push_back(at - Vector3(0.0f, kGateHalf.y, 0.0f) + kAheadOfGate);
  }
  for (const Handle<TapHint>& hint : _tappables) {
    if (!hint || !hint->Waiting()) continue;
    const Vector3 at = hint->transform().position();
    out.wish.push_back(at - Vector3(kPickupHalf, kPickupHalf, 0.0f));
    out.wish.push_back(at + Vector3(kPickupHalf, kPickupHalf, 0.0f));
  }
}
