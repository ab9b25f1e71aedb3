/*
 * Enters the editor's component types in the shared registry, each under the string that equals
 * its class name.
 */
#include "editor/Registration.h"

#include "editor/CustomLevelsScreen.h"
#include "editor/LevelEditorScreen.h"
#include "editor/Playtest.h"
#include "engine/ComponentRegistry.h"

void RegisterEditorComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<LevelEditorScreen>("LevelEditorScreen");
  registry.Register<PaletteButton>("PaletteButton");
  registry.Register<PlaytestControls>("PlaytestControls");
  registry.Register<CustomLevelsScreen>("CustomLevelsScreen");
}
