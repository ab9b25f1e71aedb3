#pragma once
// How the level being played stands: the one place the executable asks. The level's game
// controller decides; until it has ended the level (or in a scene without one) it is "running".
#include <string>

class World;

struct LevelOutcome {
  bool ended = false;
  bool won = false;
  int stars = 0;
  bool byStuckRule = false;  // ended by the stuck-squad watcher, not by the squad's own books
  // "win", "lose" or "running".
  std::string ResultName() const { return !ended ? "running" : (won ? "win" : "lose"); }
};

// The outcome of the level loaded in `world`.
LevelOutcome ReadLevelOutcome(const World& world);
