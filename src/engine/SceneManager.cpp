/*
 * Turns load and unload requests into operations that run at the end of the frame. A request is
 * checked first: a bad one is logged and comes back already completed as failed, while a good one
 * queues a callback with the World and returns a pending operation. The callback reads the file or
 * finds the scene again, and if that succeeds it changes the World's scenes, raises the scene
 * event and completes the operation last. Scenes and listeners are kept in the current World, not
 * here.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

namespace {

// The scene announcements of one World.
struct SceneAnnouncements {
  Event<Scene&, LoadSceneMode> loaded;
  Event<const std::string&> unloaded;
};

// Returns a separate list, so a caller can unload scenes while looping over it; the pointers are
// good only until their scene is unloaded.
std::vector<Scene*> LoadedScenes() {
  World& world = World::Current();
  std::vector<Scene*> out;
  for (auto& s : world.scenes())
    if (s.get() != &world.dontDestroyOnLoadScene()) out.push_back(s.get());
  return out;
}

bool IsLoaded(const Scene* scene) {
  auto loaded = LoadedScenes();
  return std::find(loaded.begin(), loaded.end(), scene) != loaded.end();
}

// The loaded scene with this id (scenes are told apart by id once time has passed).
Scene* LoadedSceneWithId(uint64_t id) {
  for (Scene* s : LoadedScenes())
    if (s->id() == id) return s;
  return nullptr;
}

// The fields are set before the event, so listeners see the final state; a failed operation also
// ends at progress 1.
void Complete(const AsyncOperationPtr& op, bool failed) {
  op->isDone = true;
  op->failed = failed;
  op->progress = 1.0f;
  op->completed.Invoke(*op);
}

// Completes the operation before returning it, so a listener the caller adds afterwards is not
// called; the caller has to look at isDone and failed.
AsyncOperationPtr Refused(const std::string& sceneName, const std::string& line) {
  Debug::LogError(line);
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = sceneName;
  Complete(op, true);
  return op;
}

void FinishLoad(const AsyncOperationPtr& op, const std::string& path, int buildIndex, LoadSceneMode mode) {
  // Everything is built and checked before anything loaded is touched.
  SceneReadResult read = SceneReader::ReadFile(path);
  if (!read.ok()) {
    Debug::LogError(read.error);
    Complete(op, true);
    return;
  }
  World& world = World::Current();
  if (mode == LoadSceneMode::Single) {
    for (Scene* old : LoadedScenes()) {
      // Copied first, since `old` must not be read once it is unloaded and listeners get the name
      // after that.
      std::string name = old->name();
      world.UnloadScene(old);
      SceneManager::sceneUnloaded().Invoke(name);
    }
  }
  Scene& scene = world.CreateScene(op->sceneName, buildIndex);
  if (mode == LoadSceneMode::Single) {
    // Set before AddRoots wakes the objects, so that their Awake already sees the new active scene
    // and the new levelLoadTime.
    world.SetActiveScene(&scene);
    world.time.levelLoadTime = world.time.time;
  }
  scene.AddRoots(std::move(read.roots));
  SceneManager::sceneLoaded().Invoke(scene, mode);
  Complete(op, false);
}

AsyncOperationPtr StartLoad(const std::string& path, const std::string& sceneName, int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = sceneName;
  // The callback holds its own copies of the path, index and mode and shares the operation, which
  // therefore lives until then even when the caller drops it, as LoadScene does.
  World::Current().RunAtEndOfFrame([op, path, buildIndex, mode] { FinishLoad(op, path, buildIndex, mode); });
  return op;
}

}  // namespace

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

std::string SceneManager::GetActiveSceneName() {
  Scene* scene = GetActiveScene();
  return scene ? scene->name() : std::string();
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !IsLoaded(scene)) return false;
  World::Current().SetActiveScene(scene);
  return true;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return WorldContext<SceneAnnouncements>().loaded; }
Event<const std::string&>& SceneManager::sceneUnloaded() { return WorldContext<SceneAnnouncements>().unloaded; }

int SceneManager::sceneCount() { return static_cast<int>(LoadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto loaded = LoadedScenes();
  return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[static_cast<size_t>(index)] : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (Scene* s : LoadedScenes())
    if (s->name() == name) return s;
  return nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(ProjectSettings::Current().sceneNames.size());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  const ProjectSettings& settings = ProjectSettings::Current();
  int index = settings.SceneIndex(name);
  if (index < 0)
    return Refused(name, "SceneManager.LoadScene: no scene \"" + name + "\" in the build list (" +
                             settings.AssetPath("project.json") + ")");
  return LoadSceneAsync(index, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const ProjectSettings& settings = ProjectSettings::Current();
  int count = static_cast<int>(settings.sceneNames.size());
  if (buildIndex < 0 || buildIndex >= count)
    return Refused("", "SceneManager.LoadScene: build index " + std::to_string(buildIndex) +
                           " is outside the build list (" + std::to_string(count) + " scenes)");
  // One index picks both the path and the name, so sceneFiles needs an entry for each of
  // sceneNames.
  size_t i = static_cast<size_t>(buildIndex);
  return StartLoad(settings.AssetPath(settings.sceneFiles[i]), settings.sceneNames[i], buildIndex, mode);
}

AsyncOperationPtr SceneManager::LoadSceneFromFileAsync(const std::string& path, LoadSceneMode mode) {
  // For "levels/cave.json" the scene is called "cave"; -1 is no position in the build list.
  return StartLoad(path, std::filesystem::path(path).stem().string(), -1, mode);
}

// When Additive loads brought in the same scene twice, the copy loaded first is the one unloaded.
AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return Refused(name, "SceneManager.UnloadSceneAsync: no loaded scene \"" + name + "\"");
  return UnloadSceneAsync(scene);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
  for (Scene* s : LoadedScenes())
    if (s->buildIndex() == buildIndex) return UnloadSceneAsync(s);
  return Refused("", "SceneManager.UnloadSceneAsync: no loaded scene has build index " + std::to_string(buildIndex));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !IsLoaded(scene))
    return Refused(scene ? scene->name() : "",
                   "SceneManager.UnloadSceneAsync: the scene is not loaded (the DontDestroyOnLoad scene never is)");
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = scene->name();
  // Keeps the id, not the pointer, which by the time this runs could dangle or match a newer scene
  // at the same address.
  World::Current().RunAtEndOfFrame([op, id = scene->id()] {
    // A Single load earlier in the frame may have unloaded it already.
    if (Scene* target = LoadedSceneWithId(id)) {
      World::Current().UnloadScene(target);
      sceneUnloaded().Invoke(op->sceneName);
    }
    // A scene that is already gone counts as success, without a second sceneUnloaded.
    Complete(op, false);
  });
  return op;
}
