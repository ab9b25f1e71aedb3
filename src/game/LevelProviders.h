#pragma once
// The three level providers: levels built from templates inside one scene, levels as scenes of
// the build list, and an empty stand-in for a provider written elsewhere.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "game/ILevelProvider.h"

// Levels as templates: the current one is built as an object and replaced on the next load.
class TemplateLevelsProvider : public Component, public ILevelProvider {
 public:
  static void Reflect(TypeBuilder<TemplateLevelsProvider>& t);

  std::vector<PrefabRef> levels;      // set per scene, in play order
  Handle<GameObject> currentLevel;    // the level object built last; the scene owns it
  int currentLevelIndex = 0;

  // Level numbers are 1-based and map onto the templates cyclically, like the scene list.
  void LoadLevel(int number) override;
  void Reload() override;
  int LevelsCount() const override { return static_cast<int>(levels.size()); }

 private:
  // Replaces the current level object with a new copy of levels[index].
  void Load(int index);
};

// Levels as the scenes of the build list; the first scene is not a level. Loading is the scene
// manager's, so both operations do nothing.
class SceneLevelsProvider : public Component, public ILevelProvider {
 public:
  int currentScene = -1;

  void LoadLevel(int) override {}
  void Reload() override {}
  // Scenes of the build list but the first.
  int LevelsCount() const override;
};

// A provider with no levels, standing in for one written elsewhere.
class CustomLevelsProvider : public Component, public ILevelProvider {
 public:
  void LoadLevel(int) override {}
  void Reload() override {}
  int LevelsCount() const override { return 0; }
};
