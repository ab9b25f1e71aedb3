#include "app/Session.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "camera/Registration.h"
#include "characters/Registration.h"
#include "engine/EngineRegistration.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/Preferences.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/animation/Registration.h"
#include "engine/input/PointerTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Registration.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Registration.h"
#include "engine/ui/Font.h"
#include "engine/ui/Registration.h"
#include "ground/Ground.h"
#include "ground/Registration.h"
#include "level/Registration.h"
#include "save/Registration.h"

void RegisterAllComponents() {
  RegisterEngineComponents();
  RegisterPhysicsComponents();
  RegisterAnimationComponents();
  RegisterRenderComponents();
  RegisterUIComponents();
  RegisterLevelComponents();
  RegisterSaveComponents();
  RegisterGroundComponents();
  RegisterCharactersComponents();
  RegisterCameraComponents();
}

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

  // Levels are the build-list scenes under levels/, numbered from 1, mapped cyclically.
  std::vector<int> levelScenes;
  for (size_t i = 0; i < settings.sceneFiles.size(); ++i)
    if (settings.sceneFiles[i].rfind("levels/", 0) == 0) levelScenes.push_back(static_cast<int>(i));
  if (levelScenes.empty() && setup.scenePath.empty()) {
    error = projectPath + ": the build list has no level scene (a file under levels/)";
    return false;
  }
  _level = setup.level ? *setup.level : Preferences::GetInt("LastComplitedLevel", 0) + 1;
  if (_level < 1) _level = 1;
  int buildIndex = -1;
  if (!setup.scenePath.empty()) {
    _level = 0;
    _sceneName = std::filesystem::path(setup.scenePath).stem().string();
  } else {
    buildIndex = levelScenes[static_cast<size_t>(_level - 1) % levelScenes.size()];
    _sceneName = settings.sceneNames[static_cast<size_t>(buildIndex)];
  }

  Random::InitState(setup.seed);
  _world->screenSize = setup.screenSize;
  // Blob shadows find the ground with a ray straight down.
  BlobShadow::SetGroundProbe([](const Vector3& from, float maxDistance, Vector3& hit) {
    RaycastHit h;
    if (!Physics::Raycast(from + Vector3(0, 0.05f, 0), Math::Down, h, maxDistance)) return false;
    hit = h.point;
    return true;
  });
  _load = setup.scenePath.empty() ? SceneManager::LoadSceneAsync(buildIndex)
                                  : SceneManager::LoadSceneFromFileAsync(setup.scenePath);
  return true;
}

bool Session::loadFailed() const { return _load && _load->isDone && _load->failed; }

void Session::Step(float dt, bool held, const Vector2& position) {
  World& w = *_world;
  ApplyPointer(w.pointer, held, position);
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
  j["frames"] = _frames;
  j["seconds"] = std::round(_world->time.time * 1000.0) / 1000.0;
  j["scene"] = _sceneName;
  j["groundTriangles"] = GroundTriangleCount();
  return j.dump();
}
