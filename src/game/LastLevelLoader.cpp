/*
 * Picks the level to open at boot: a pending request held per World wins, otherwise the saved
 * progress decides. The first loader to start in a scene claims the job, and the others return.
 */
#include "game/LastLevelLoader.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/SceneCustomManager.h"
#include "engine/World.h"
#include "game/TempSaveLoad.h"

namespace {
struct RequestedLevel {
  std::optional<int> level;
};
}  // namespace

void LastLevelLoader::RequestLevel(std::optional<int> level) { WorldContext<RequestedLevel>().level = level; }

bool LastLevelLoader::AnotherActed() const {
  for (const LastLevelLoader* other : World::Current().FindObjectsOfType<LastLevelLoader>(true))
    if (other != this && other->_acted && other->gameObject()->scene() == gameObject()->scene()) return true;
  return false;
}

void LastLevelLoader::Start() {
  if (AnotherActed()) return;
  // Claimed before the manager check, so a loader that fails also keeps the others from logging
  // the same error.
  _acted = true;
  if (!SceneCustomManager::IsInitiated()) {
    // Every call below would say the manager is missing, each in its own line.
    _failed = true;
    Debug::LogError("LastLevelLoader on " + QuotedForLine(gameObject()->name) +
                    ": no SceneCustomManager (the list of level scenes) is in play, so no level can open");
    return;
  }
  std::optional<int>& requested = WorldContext<RequestedLevel>().level;
  if (requested) {
    int level = *requested;
    // Cleared before loading, so a later loader in this World falls back to the saved level.
    requested.reset();
    SceneCustomManager::LoadScene(level);
    return;
  }
  SceneCustomManager::InitializeByLastLevelLoader();
  SceneCustomManager::LoadScene(TempSaveLoad::LastComplitedLevel() + 1);
}
