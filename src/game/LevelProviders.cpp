/*
 * Builds template levels inside the running scene and counts scene levels from the build list.
 * LoadLevel turns a number into an index that Reload uses again, and both go through Load.
 */
#include "game/LevelProviders.h"

#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

void TemplateLevelsProvider::Reflect(TypeBuilder<TemplateLevelsProvider>& t) {
  t.Field("levels", &TemplateLevelsProvider::levels).Field("currentLevelIndex", &TemplateLevelsProvider::currentLevelIndex);
}

void TemplateLevelsProvider::LoadLevel(int number) {
  if (levels.empty() || number < 1) {
    Debug::LogError(name() + ": TemplateLevelsProvider has no level " + std::to_string(number) + " (" +
                    std::to_string(levels.size()) + " templates, numbers start at 1)");
    return;
  }
  // With three templates, level 3 gives index 2 and level 4 wraps to index 0.
  currentLevelIndex = (number - 1) % static_cast<int>(levels.size());
  Load(currentLevelIndex);
}

void TemplateLevelsProvider::Reload() {
  if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<int>(levels.size())) Load(currentLevelIndex);
}

void TemplateLevelsProvider::Load(int index) {
  if (GameObject* old = currentLevel.Get()) World::Current().Destroy(old);
  // An empty template reference leaves no current level, since the old one is already being
  // destroyed.
  const PrefabRef& level = levels[static_cast<size_t>(index)];
  currentLevel = level ? Instantiate(level) : nullptr;
}

int SceneLevelsProvider::LevelsCount() const { return SceneManager::sceneCountInBuildSettings() - 1; }
