#pragma once
// The ordered list of level scenes and the numbering of levels on it: a level number (1-based,
// unbounded) plays the scene at its place in the list, the list starting again after its end.
// Created in the first scene and kept across loads; every operation is static and works on the
// live instance.
#include <string>
#include <vector>

#include "core/BehaviourSingleton.h"
#include "engine/SceneManager.h"

class SceneCustomManager : public BehaviourSingleton<SceneCustomManager> {
 public:
  static void Reflect(TypeBuilder<SceneCustomManager>& t);

  std::vector<std::string> sceneNames;  // set per scene: the level scenes in play order

  // Whether the game came in through the first scene's loader (numbers follow the saved count).
  static bool IsInitiatedByLastLevelLoader();
  static void InitializeByLastLevelLoader();

  // Loads the scene of a level number, replacing the loaded scenes. An empty list or a number
  // below 1 loads nothing and logs one error line.
  static void LoadScene(int levelNumber);
  // Loads a scene of the build list by name, replacing the loaded scenes.
  static void LoadScene(const std::string& sceneName);
  // Loads the level after the one being played.
  static void LoadNextLevel();
  // Loads the active scene again after `waitTime` seconds.
  static void Restart(float waitTime);
  // The number of the level being played.
  static int GetNumberOfCurrentLevelOnStart();

  // The scene a level number plays, or "" (with one error line) when it has none.
  static std::string SceneNameOfLevel(int levelNumber);
  // The last load the live manager asked for; null before the first or without a manager.
  // Failed when it was refused or had no scene.
  static AsyncOperationPtr LastLoad();

 protected:
  void Awake() override;

 private:
  // 1-based place of the first list entry equal to `name`; 1 when none is.
  int GetLevelNumberOfLevel(const std::string& name) const;
  // The live manager, or null without the missing-singleton line.
  static SceneCustomManager* Quietly();
  // The build-list file the manager came from, for error lines.
  std::string OriginLabel() const;

  bool _isInitiatedByLastLevelLoader = false;
  std::string _origin;  // file of the scene it was read from ("" when built in code)
  AsyncOperationPtr _lastLoad;
};
