#include "app/LevelOutcome.h"

#include "engine/World.h"

LevelOutcome ReadLevelOutcome(const World&) {
  // No game controller exists yet, so no level ever ends.
  return LevelOutcome{};
}
