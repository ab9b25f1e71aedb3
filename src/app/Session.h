#pragma once
// One play session, the same in a window and headless: the World with every component type
// registered, the project and the level scene loaded, the UI event system, and the frame step
// fed with the frame's pointer. Rendering is not part of it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelOutcome.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "game/LastLevelLoader.h"

struct SessionSetup {
  std::string assetsDir;
  std::optional<int> level;  // none: the saved level ("LastComplitedLevel" + 1)
  std::string scenePath;     // set: this scene file instead of a level of the build list
  uint32_t seed = 1;
  Vector2 screenSize{1280.0f, 720.0f};
  bool customLevel = false;  // the scene is a player's level: its win is no campaign progress
};

class Session {
 public:
  Session();
  ~Session();

  // Loads the project and asks for the level's scene (it comes to life at the end of the first
  // frame). False with a one-line `error`; `badValue` tells a refused option from broken data.
  bool Start(const SessionSetup& setup, std::string& error, bool& badValue);
  // One frame: the pointer (and the back key), the UI events, then the World's frame of `dt`
  // seconds.
  void Step(float dt, bool held, const Vector2& position, bool back = false);
  // True once the level's scene failed to load, or came with nothing to play: no objects, or a
  // first scene that cannot open a level (the log has why, in one line).
  bool loadFailed() const;

  World& world() { return *_world; }
  const World& world() const { return *_world; }
  EventSystem& events() { return _events; }
  // The number the level being played reported at its start; 0 for a scene file (or before the
  // level's scene came).
  int levelNumber() const { return _level; }
  const std::string& sceneName() const { return _sceneName; }
  long framesRun() const { return _frames; }
  LevelOutcome outcome() const { return ReadLevelOutcome(*_world); }
  // Triangles in the face and wall meshes of every ground block.
  long GroundTriangleCount() const;
  // The closing JSON line: level, scene, result, stars, frames, game seconds, ground triangles.
  std::string SummaryJson() const;

 private:
  // The save store and the numbering manager the first scene would bring, made here when a level
  // opens without it.
  void StandInForTheFirstScene(const std::vector<std::string>& levelScenes, bool likeTheLoader);
  void OnSceneLoaded(Scene& scene);
  // The file a loaded scene came from, for error lines.
  std::string SceneFileOf(const Scene& scene) const;

  std::unique_ptr<World> _world;
  EventSystem _events;
  int _level = 0;
  std::string _sceneName;
  long _frames = 0;
  std::shared_ptr<struct AsyncOperation> _load;
  std::string _scenePath;    // the scene file given instead of a level, or ""
  bool _firstScene = false;  // build index 0 is the first scene (not a level)
  bool _nothingToPlay = false;  // a scene came with no objects, or a first scene with no loader
  std::vector<Handle<LastLevelLoader>> _loaders;  // the first scene's, once it loaded
  Connection _sceneLoaded;  // our handler on SceneManager::sceneLoaded(); ends with the session
};

// Registers every component type the executable can load; idempotent.
