#pragma once
// Shared set-up for the squad tests.
// books: the character test world (capsule figures on the game's layer table, an effects
// manager, a fixed seed) with the squad's books, an arena built the way a level builds one
// (a volume, a waiting-point base, offsets, enemies below it, a camera point), a camera rig,
// a game controller and a stand-in finish helicopter, each made only when a test asks; and
// counts of the three squad announcements.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "characters/CharactersTestKit.h"
#include "engine/Camera.h"
#include "game/GameC.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/Helicopter.h"
#include "squad/Registration.h"

// States by name in failure messages.
inline void PrintTo(CharacterState state, std::ostream* os) { *os << CharacterStateName(state); }

namespace books {

using chartest::Figure;
using S = CharacterState;
using PlayerFigure = Figure<PlayerCharacter>;
using EnemyFigure = Figure<EnemyCharacter>;

// An arena and what a test reads of it.
struct Arena {
  FightZone* zone = nullptr;
  TriggerDetector* volume = nullptr;
  GameObject* base = nullptr;
  GameObject* camPoint = nullptr;
  std::vector<EnemyFigure> enemies;
};

struct ArenaSetup {
  Vector3 position{10.0f, 0.0f, 0.0f};
  Vector3 base{0.0f};                         // local to the arena
  std::vector<Vector3> offsets{{0, 0, 0}};
  std::vector<Vector3> enemies{{2, 0, 0}};    // local to the arena
  int enemyHealth = 3;
  // Out of everybody's reach: the tests report entries themselves (Enter), so nothing walks in
  // on its own between two frames.
  Vector3 volume{0.0f, 50.0f, 0.0f};
};

class Books : public chartest::CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterSquadComponents();
    Floor(-60, 60);
    listening.Add(CharactersManager::LoseAction().Connect([this] { ++loses; }));
    listening.Add(CharactersManager::StartFightAction().Connect([this] { ++fightStarts; }));
    listening.Add(CharactersManager::WinAction().Connect([this] { ++wins; }));
  }
  // A new empty scene with the floor and the effects manager, for one case of a table.
  void FreshScene() {
    world.UnloadScene(world.activeScene());
    world.CreateScene("Test");
    vfx = GameObject::Create("VFX")->AddComponent<VFXManager>();
    Floor(-60, 60);
    manager = nullptr;
    game = nullptr;
    loses = fightStarts = wins = 0;
    levelEnds.clear();
  }
  // A squad member that stands where it is put (no run push), so distances stay the test's.
  PlayerFigure Standing(const Vector3& at, S start = S::WaitStart, const std::string& name = "Player") {
    return Player({.position = at, .startState = start, .runForce = {0, 0, 0}, .name = name});
  }
  // The books; made after the figures, which it sorts as it is created.
  CharactersManager* Manager(float maxDToNotFight = 3.0f, float maxDToNotFinish = 3.0f) {
    manager = GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
    manager->maxDToNotFight = maxDToNotFight;
    manager->maxDToNotFinish = maxDToNotFinish;
    return manager;
  }
  // Releases every character waiting at the start.
  void Release() { manager->ActivatePlayersOnStart(); }

  Arena MakeArena(const ArenaSetup& setup = {}) {
    Arena a;
    auto root = GameObject::CreateDetached("Arena");
    root->transform().SetLocalPosition(setup.position);
    GameObject* raw = root.get();
    auto volume = chartest::Child("Volume", setup.volume);
    volume->layer = chartest::kDetector;
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({8, 3, 3});
    box->SetIsTrigger(true);
    a.volume = volume->AddComponent<TriggerDetector>();
    a.volume->wishListLayerMask = 1 << chartest::kPlayer;
    raw->AddChild(std::move(volume));
    a.base = raw->AddChild(chartest::Child("WaitPoints", setup.base));
    a.camPoint = raw->AddChild(chartest::Child("CamPoint", {0, 2, -6}));
    for (size_t i = 0; i < setup.enemies.size(); ++i) {
      chartest::CharacterSetup enemy{.position = setup.enemies[i], .name = "Enemy" + std::to_string(i + 1), .parent = raw};
      enemy.startState = S::WaitFight;
      a.enemies.push_back(chartest::MakeFigure<EnemyCharacter>(enemy));
      a.enemies.back()->health = setup.enemyHealth;
    }
    a.zone = raw->AddComponent<FightZone>();
    a.zone->triggerDetector = a.volume;
    a.zone->waitPointBases = a.base;
    a.zone->offsets = setup.offsets;
    a.zone->CamPoint = a.camPoint;
    world.activeScene()->AddRoot(std::move(root));
    return a;
  }
  // The character walks into the arena's volume (the relay's report, without the physics).
  static void Enter(const Arena& arena, const PlayerFigure& p) { arena.volume->TriggerEnterActionDetailed.Invoke(*p.capsule); }

  // A camera rig with its camera as a child, the way levels build one.
  CameraController* Rig() {
    auto root = GameObject::CreateDetached("CameraRig");
    auto cameraObject = GameObject::CreateDetached("Main Camera");
    Camera* cam = cameraObject->AddComponent<Camera>();
    GameObject* camT = root->AddChild(std::move(cameraObject));
    auto* rig = root->AddComponent<CameraController>();
    rig->cameraT = camT;
    rig->cam = cam;
    rig->smoothPlayerFollow = 5.0f;
    rig->tryGetNewCooldown = 0.5f;
    world.activeScene()->AddRoot(std::move(root));
    return rig;
  }
  GameC* Game() {
    game = GameObject::Create("GameC")->AddComponent<GameC>();
    listening.Add(game->OnLevelEnd.Connect([this](bool won) { levelEnds.push_back(won); }));
    return game;
  }
  // A stand-in for the finish helicopter: only its position matters to the books.
  void FinishAt(const Vector3& at) {
    GameObject* o = GameObject::Create("Helicopter");
    o->transform().SetPosition(at);
    Helicopter::FinishHelicopter() = o->AddComponent<Helicopter>();
  }

  // Runs frames of `dt` seconds until `done` holds or `seconds` pass; the game time it took.
  template <class F>
  float RunUntil(F done, float seconds, float dt = chartest::kStep) {
    const double start = world.time.time;
    while (!done() && world.time.time - start < seconds) world.Frame(dt);
    return static_cast<float>(world.time.time - start);
  }

  static bool Listed(const CharactersManager::PlayerList& list, const PlayerCharacter* p) {
    for (const auto& h : list)
      if (h.Get() == p) return true;
    return false;
  }
  // Which of the six lists hold the character, as their short names.
  std::string ListsOf(const PlayerCharacter* p) const {
    std::string out;
    auto add = [&](const CharactersManager::PlayerList& list, const char* name) {
      if (Listed(list, p)) out += out.empty() ? name : std::string(",") + name;
    };
    add(manager->PlayersWaitOnStart(), "start");
    add(manager->PlayersWaitRescue(), "trapped");
    add(manager->PlayersCommonList(), "moving");
    add(manager->PlayersReadyToFight(), "ready");
    add(manager->PlayersInFight(), "fight");
    add(manager->PlayersFinished(), "finished");
    return out.empty() ? "none" : out;
  }

  CharactersManager* manager = nullptr;
  GameC* game = nullptr;
  int loses = 0, fightStarts = 0, wins = 0;
  std::vector<bool> levelEnds;
  Connections listening;  // the fixture's handlers, ended with it
};

}  // namespace books
