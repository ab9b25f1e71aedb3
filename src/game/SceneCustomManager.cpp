#include "game/SceneCustomManager.h"

#include "core/CoroutineTemplate.h"
#include "core/OptionalManager.h"
#include "engine/ProjectSettings.h"
#include "game/TempSaveLoad.h"

void SceneCustomManager::Reflect(TypeBuilder<SceneCustomManager>& t) {
  ReflectSingleton(t);
  t.Field("sceneNames", &SceneCustomManager::sceneNames);
}

void SceneCustomManager::Awake() {
  // Taken before the base moves the object out of its scene.
  if (Scene* scene = gameObject()->scene()) {
    const ProjectSettings& settings = ProjectSettings::Current();
    int index = scene->buildIndex();
    if (index >= 0 && index < static_cast<int>(settings.sceneFiles.size()))
      _origin = settings.AssetPath(settings.sceneFiles[static_cast<size_t>(index)]);
  }
  BehaviourSingleton::Awake();
}

std::string SceneCustomManager::OriginLabel() const {
  return (_origin.empty() ? std::string() : _origin + ": ") + "SceneCustomManager.sceneNames";
}

// The numbers are read in every level; a scene played without any first scene (a test world)
// has no manager and counts as level 1, quietly. Loads still report a missing manager.
SceneCustomManager* SceneCustomManager::Quietly() {
  return OptionalManager<SceneCustomManager>();
}

bool SceneCustomManager::IsInitiatedByLastLevelLoader() {
  SceneCustomManager* m = Quietly();
  return m && m->_isInitiatedByLastLevelLoader;
}

void SceneCustomManager::InitializeByLastLevelLoader() {
  if (SceneCustomManager* m = Instance()) m->_isInitiatedByLastLevelLoader = true;
}

std::string SceneCustomManager::SceneNameOfLevel(int levelNumber) {
  SceneCustomManager* m = Instance();
  if (!m) return "";
  // Counting down by the list's length never ends for an empty list or a number below 1.
  if (m->sceneNames.empty()) {
    Debug::LogError(m->OriginLabel() + " is empty: level " + std::to_string(levelNumber) + " has no scene");
    return "";
  }
  if (levelNumber < 1) {
    Debug::LogError(m->OriginLabel() + ": level " + std::to_string(levelNumber) +
                    " has no scene (level numbers start at 1)");
    return "";
  }
  size_t count = m->sceneNames.size();
  return m->sceneNames[(static_cast<size_t>(levelNumber) - 1) % count];
}

void SceneCustomManager::LoadScene(int levelNumber) {
  std::string name = SceneNameOfLevel(levelNumber);
  if (!name.empty()) return LoadScene(name);
  if (SceneCustomManager* m = Instance()) {
    m->_lastLoad = std::make_shared<AsyncOperation>();
    m->_lastLoad->isDone = m->_lastLoad->failed = true;
  }
}

void SceneCustomManager::LoadScene(const std::string& sceneName) {
  // Only scenes of the build list load by name; anything else is refused with one line.
  AsyncOperationPtr load = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
  if (SceneCustomManager* m = Instance()) m->_lastLoad = load;
}

AsyncOperationPtr SceneCustomManager::LastLoad() { return IsInitiated() ? Instance()->_lastLoad : nullptr; }

void SceneCustomManager::LoadNextLevel() {
  if (IsInitiatedByLastLevelLoader())
    LoadScene(TempSaveLoad::LastComplitedLevel() + 1);
  else
    LoadScene(GetNumberOfCurrentLevelOnStart() + 1);
}

void SceneCustomManager::Restart(float waitTime) {
  SceneCustomManager* m = Instance();
  if (!m) return;
  // Run on the manager, which outlives the scene it reloads.
  CoroutineTemplate::WaitAndDoCoroutine(m, waitTime, [] { LoadScene(SceneManager::GetActiveSceneName()); });
}

int SceneCustomManager::GetNumberOfCurrentLevelOnStart() {
  if (IsInitiatedByLastLevelLoader()) return TempSaveLoad::LastComplitedLevel() + 1;
  SceneCustomManager* m = Quietly();
  return m ? m->GetLevelNumberOfLevel(SceneManager::GetActiveSceneName()) : 1;
}

int SceneCustomManager::GetLevelNumberOfLevel(const std::string& name) const {
  for (size_t i = 0; i < sceneNames.size(); ++i)
    if (sceneNames[i] == name) return static_cast<int>(i) + 1;
  return 1;
}
