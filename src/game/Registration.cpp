/*
 * Enters the game-flow component types in the shared registry, each under a string equal to its
 * class name.
 */
#include "game/Registration.h"

#include "engine/ComponentRegistry.h"
#include "game/GameC.h"
#include "game/LastLevelLoader.h"
#include "game/LevelProviders.h"
#include "game/LevelsController.h"
#include "game/QAConsole.h"
#include "game/SceneCustomManager.h"
#include "game/StuckSquadWatcher.h"

void RegisterGameComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<GameC>("GameC");
  registry.Register<SceneCustomManager>("SceneCustomManager");
  registry.Register<LastLevelLoader>("LastLevelLoader");
  registry.Register<LevelsController>("LevelsController");
  // Providers are registered as concrete types; LevelsController finds the attached one through
  // their common interface.
  registry.Register<TemplateLevelsProvider>("TemplateLevelsProvider");
  // Declares no Reflect of its own, unlike TemplateLevelsProvider, so currentScene is not
  // described as a field.
  registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
  registry.Register<CustomLevelsProvider>("CustomLevelsProvider");
  registry.Register<QAConsole>("QAConsole");
  registry.Register<StuckSquadWatcher>("StuckSquadWatcher");
}
