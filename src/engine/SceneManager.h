#pragma once
// Loading and unloading the scenes of the build list (assets/project.json) in World::Current().
// Every load and unload takes effect at the end of the frame it was asked in. A scene file that
// does not load leaves the loaded scenes as they were and logs one error line.
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Scene.h"

enum class LoadSceneMode {
  Single,    // replaces every loaded scene but the DontDestroyOnLoad one
  Additive,  // adds the scene beside the loaded ones
};

// The state of one asked-for load or unload.
struct AsyncOperation {
  bool isDone = false;
  bool failed = false;  // refused or not loadable; the log has the reason
  float progress = 0.0f;
  std::string sceneName;
  Event<AsyncOperation&> completed;  // raised once, when isDone becomes true
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneManager {
 public:
  // The scene new objects go to, or null when none is loaded.
  static Scene* GetActiveScene();
  // The active scene's name, or "" when none is loaded.
  static std::string GetActiveSceneName();
  // Makes a loaded scene the active one; false for a scene that is not loaded.
  static bool SetActiveScene(Scene* scene);
  // Loaded scenes, in load order, not counting the DontDestroyOnLoad one.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  // The first loaded scene called `name`, or null.
  static Scene* GetSceneByName(const std::string& name);
  // Number of scenes in the build list.
  static int sceneCountInBuildSettings();

  // Loads a scene of the build list, by name or by build index, at the end of this frame.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads a scene file outside the build list (tools, tests); the scene is named after the file.
  static AsyncOperationPtr LoadSceneFromFileAsync(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);

  // Unloads a loaded scene at the end of this frame (its objects get OnDisable and OnDestroy).
  static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  static AsyncOperationPtr UnloadSceneAsync(int buildIndex);
  static AsyncOperationPtr UnloadSceneAsync(Scene* scene);

  // Raised after a loaded scene's objects ran Awake and OnEnable (before their Start). Both
  // events belong to the current World: its loads raise them, and a new World has no listeners.
  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  // Raised after a scene was unloaded, with its name.
  static Event<const std::string&>& sceneUnloaded();
};
