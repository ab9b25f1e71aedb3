#pragma once
// How the level being played stands: the one place the executable asks. Until a game controller
// decides wins and losses, every level is "running" with no stars; that controller answers here.
#include <string>

class World;

struct LevelOutcome {
  bool ended = false;
  bool won = false;
  int stars = 0;
  // "win", "lose" or "running".
  std::string ResultName() const { return !ended ? "running" : (won ? "win" : "lose"); }
};

// The outcome of the level loaded in `world`.
LevelOutcome ReadLevelOutcome(const World& world);
