/*
 * Uses up a pending level request, or else marks the manager as loader-initiated before opening
 * the saved level.
 */
#include "game/LastLevelLoader.h"

#include "game/SceneCustomManager.h"
#include "game/TempSaveLoad.h"

void LastLevelLoader::Start() {
  if (_requested) {
    int level = *_requested;
    _requested.reset();
    SceneCustomManager::LoadScene(level);
    return;
  }
  SceneCustomManager::InitializeByLastLevelLoader();
  SceneCustomManager::LoadScene(TempSaveLoad::LastComplitedLevel() + 1);
}
