#include "app/LevelOutcome.h"

#include "engine/World.h"
#include "game/GameC.h"
#include "game/StuckSquadWatcher.h"

LevelOutcome ReadLevelOutcome(const World& world) {
  LevelOutcome o;
  // The level's own controller decides; a scene without one never ends.
  const GameC* game = world.FindObjectOfType<GameC>();
  if (!game || !game->isFinished()) return o;
  o.ended = true;
  o.won = game->playerWin();
  o.stars = game->stars();
  const StuckSquadWatcher* watcher = world.FindObjectOfType<StuckSquadWatcher>();
  o.byStuckRule = watcher && watcher->hasEnded();
  return o;
}
