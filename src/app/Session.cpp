#include "app/Session.h"

#include "game/GameC.h"

#include "app/ComponentTable.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/Preferences.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/input/PointerTracker.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/ui/Font.h"
#include "game/LastLevelLoader.h"
#include "game/SceneCustomManager.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"
#include "ground/Ground.h"

Session::Session() : _world(std::make_unique<World>()) {}

Session::~Session() {
  _world.reset();  // the scene goes before the event system that may point into it
}

bool Session::Start(const SessionSetup& setup, std::string& error, bool& badValue) {
  badValue = false;
  RegisterAllComponents();
  std::string projectPath = (std::filesystem::path(setup.assetsDir) / "project.json").string();
  ProjectSettings settings;
  if (!ProjectFile::Read(projectPath, settings, error)) return false;
  ProjectSettings::Current() = settings;
  Font::SetAssetFontDir((std::filesystem::path(setup.assetsDir) / "fonts").string());

  // Levels are the build-list scenes under levels/, numbered from 1, mapped cyclically. The
  // first scene, when the list starts with one that is not a level, holds the save store, the
  // numbering manager and the loader that lands on the saved level.
  std::vector<std::string> levelScenes;
  for (size_t i = 0; i < settings.sceneFiles.size(); ++i)
    if (settings.sceneFiles[i].rfind("levels/", 0) == 0) levelScenes.push_back(settings.sceneNames[i]);
  bool firstScene = !settings.sceneFiles.empty() && settings.sceneFiles[0].rfind("levels/", 0) != 0;
  _firstScene = firstScene;
  _scenePath = setup.scenePath;
  if (levelScenes.empty() && setup.scenePath.empty()) {
    error = projectPath + ": the build list has no level scene (a file under levels/)";
    return false;
  }
  _world->screenSize = setup.screenSize;
  _sceneLoaded = SceneManager::sceneLoaded().Connect([this](Scene& scene, LoadSceneMode) { OnSceneLoaded(scene); });
  int buildIndex = -1;
  if (!setup.scenePath.empty()) {
    _sceneName = std::filesystem::path(setup.scenePath).stem().string();
    StandInForTheFirstScene(levelScenes, false);
    _world->Context<CustomLevelPlay>().active = setup.customLevel;
  } else if (firstScene) {
    LastLevelLoader::RequestLevel(setup.level);
    buildIndex = 0;
    _sceneName = settings.sceneNames[0];
  } else {
    // No first scene: the level opens directly, numbered as the first scene would number it.
    StandInForTheFirstScene(levelScenes, !setup.level);
    int level = setup.level ? *setup.level : TempSaveLoad::LastComplitedLevel() + 1;
    _sceneName = SceneCustomManager::SceneNameOfLevel(level);
    buildIndex = settings.SceneIndex(_sceneName);
  }

  Random::InitState(setup.seed);
  // Blob shadows find the ground with a ray straight down.
  BlobShadow::SetGroundProbe([](const Vector3& from, float maxDistance, Vector3& hit) {
    RaycastHit h;
    if (!Physics::Raycast(from + Vector3(0, 0.05f, 0), Math::Down, h, maxDistance)) return false;
    hit = h.point;
    return true;
  });
  _load = setup.scenePath.empty() ? SceneManager::LoadSceneAsync(buildIndex)
                                  : SceneManager::LoadSceneFromFileAsync(setup.scenePath);
  // The first scene comes to life in a frame of no length before the session's first, so its
  // loader asks for the level in the same frame a level opened directly would be asked for:
  // a level starts on the same frame, and an input script plays the same, either way.
  if (buildIndex == 0 && firstScene) _world->Frame(0.0f);
  return true;
}

void Session::StandInForTheFirstScene(const std::vector<std::string>& levelScenes, bool likeTheLoader) {
  auto holder = GameObject::CreateDetached("FirstScene");
  if (!SaveLoadSystem::Instance()) holder->AddComponent<SaveLoadSystem>();
  if (!_world->FindObjectOfType<SceneCustomManager>()) {
    auto* manager = holder->AddComponent<SceneCustomManager>();
    manager->sceneNames = levelScenes;
    manager->singletonType = SingletonType::DontDestroyOnLoad;
  }
  _world->dontDestroyOnLoadScene().AddRoot(std::move(holder));
  if (likeTheLoader) SceneCustomManager::InitializeByLastLevelLoader();
}

std::string Session::SceneFileOf(const Scene& scene) const {
  const ProjectSettings& settings = ProjectSettings::Current();
  int index = scene.buildIndex();
  if (index >= 0 && index < static_cast<int>(settings.sceneFiles.size()))
    return settings.AssetPath(settings.sceneFiles[static_cast<size_t>(index)]);
  return _scenePath.empty() ? scene.name() : _scenePath;
}

void Session::OnSceneLoaded(Scene& scene) {
  _sceneName = scene.name();
  // Nothing would ever end such a run: a headless one would play its whole time limit.
  if (scene.buildIndex() == 0 && _firstScene) {
    for (LastLevelLoader* loader : _world->FindObjectsOfType<LastLevelLoader>(true))
      if (loader->gameObject()->scene() == &scene) _loaders.emplace_back(loader);
    if (_loaders.empty() && !_nothingToPlay) {
      _nothingToPlay = true;
      Debug::LogError(SceneFileOf(scene) + ": the first scene has no LastLevelLoader, so no level would open");
    }
  } else if (scene.rootCount() == 0 && !_nothingToPlay) {
    _nothingToPlay = true;
    Debug::LogError(SceneFileOf(scene) + ": the scene has no objects, so there is nothing to play");
  }
  // The number the level reports at its start, before a win advances the count.
  if (scene.buildIndex() >= 0 && SceneCustomManager::IsInitiated())
    _level = SceneCustomManager::GetNumberOfCurrentLevelOnStart();
}

bool Session::loadFailed() const {
  if (_nothingToPlay) return true;
  if (_load && _load->isDone && _load->failed) return true;
  for (const Handle<LastLevelLoader>& loader : _loaders)
    if (loader && loader->failed()) return true;
  // The level the first scene's loader asked for was refused, or had no scene.
  const AsyncOperationPtr& asked = SceneCustomManager::LastLoad();
  return asked && asked->isDone && asked->failed;
}

void Session::Step(float dt, bool held, const Vector2& position, bool back) {
  World& w = *_world;
  ApplyPointer(w.pointer, held, position);
  w.keyboard.backPressed = back;
  _events.Process(w);
  w.Frame(dt);
  ++_frames;
}

long Session::GroundTriangleCount() const {
  long total = 0;
  for (Ground* g : _world->FindObjectsOfType<Ground>(true)) {
    for (const auto& filter : {g->faceMeshFilter, g->borderMeshFilter})
      if (filter && filter->mesh()) total += filter->mesh()->triangleCount();
  }
  return total;
}

std::string Session::SummaryJson() const {
  LevelOutcome o = outcome();
  nlohmann::ordered_json j;
  j["level"] = _level > 0 ? nlohmann::ordered_json(_level) : nlohmann::ordered_json();  // null: a scene file
  j["result"] = o.ResultName();
  j["stars"] = o.stars;
  j["stuckRule"] = o.byStuckRule;
  j["frames"] = _frames;
  j["seconds"] = std::round(_world->time.time * 1000.0) / 1000.0;
  j["scene"] = _sceneName;
  j["groundTriangles"] = GroundTriangleCount();
  return j.dump();
}
