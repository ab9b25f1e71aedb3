#include "game/LastLevelLoader.h"

#include "game/SceneCustomManager.h"
#include "engine/World.h"
#include "game/TempSaveLoad.h"

namespace {
struct RequestedLevel {
  std::optional<int> level;
};
}  // namespace

void LastLevelLoader::RequestLevel(std::optional<int> level) { WorldContext<RequestedLevel>().level = level; }

void LastLevelLoader::Start() {
  std::optional<int>& requested = WorldContext<RequestedLevel>().level;
  if (requested) {
    int level = *requested;
    requested.reset();
    SceneCustomManager::LoadScene(level);
    return;
  }
  SceneCustomManager::InitializeByLastLevelLoader();
  SceneCustomManager::LoadScene(TempSaveLoad::LastComplitedLevel() + 1);
}
