#pragma once
// Shared set-up for the camera tests: the character world of the character tests (layer table,
// capsule squad members on the real physics), the squad's books over them, and a camera rig
// built the way a level builds one: the rig object with the CameraController and a child
// camera object tagged "MainCamera"; and the camera test level (tests/camera/data) played
// headless through a whole session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TestLevelSession.h"
#include "app/Session.h"

#include "camera/CameraController.h"
#include "camera/CameraZone.h"
#include "camera/Registration.h"
#include "characters/CharactersTestKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "squad/CharactersManager.h"

namespace camtest {

using chartest::Figure;

// The tuning of a rig; a test changes what it looks at.
struct RigSetup {
  Vector3 position{0.0f, 2.0f, -10.0f};
  float smoothPlayerFollow = 5.0f;
  float fightModeChangeTime = 0.5f;
  float tryGetNewCooldown = 0.3f;
  float blockTimeOnTeleport = 1.0f;
  Vector3 normalCameraPos{0.0f, 1.0f, -2.0f};
  Vector3 normalCameraEuler{10.0f, 0.0f, 0.0f};
  Vector3 fightCameraPos{0.0f, 3.0f, -6.0f};
  Vector3 fightCameraEuler{25.0f, -15.0f, 0.0f};
  float normalFieldOfView = 50.0f;
  float fightFieldOfView = 35.0f;
};

struct Rig {
  CameraController* controller = nullptr;
  GameObject* rig = nullptr;
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  Vector3 position() const { return rig->transform().position(); }
};

class CameraWorld : public chartest::CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterCameraComponents();
  }
  void TearDown() override {
    CharacterWorld::TearDown();
  }

  // A rig following `followed` (may be null), with its camera in the normal pose.
  Rig MakeRig(PlayerCharacter* followed, const RigSetup& s = {}) {
    Rig r;
    r.rig = GameObject::Create("CameraRig");
    r.rig->transform().SetPosition(s.position);
    auto cameraObject = chartest::Child("Main Camera", s.normalCameraPos);
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalEulerAngles(s.normalCameraEuler);
    r.camera = cameraObject->AddComponent<Camera>();
    r.camera->fieldOfView = s.normalFieldOfView;
    r.cameraObject = r.rig->AddChild(std::move(cameraObject));
    r.controller = r.rig->AddComponent<CameraController>();
    CameraController& c = *r.controller;
    c.playerCharacter = followed;
    c.cameraT = r.cameraObject;
    c.cam = r.camera;
    c.smoothPlayerFollow = s.smoothPlayerFollow;
    c.fightModeChangeTime = s.fightModeChangeTime;
    c.tryGetNewCooldown = s.tryGetNewCooldown;
    c.blockTimeOnTeleport = s.blockTimeOnTeleport;
    c.normalCameraPos = s.normalCameraPos;
    c.normalCameraEuler = s.normalCameraEuler;
    c.fightCameraPos = s.fightCameraPos;
    c.fightCameraEuler = s.fightCameraEuler;
    c.normalFieldOfView = s.normalFieldOfView;
    c.fightFieldOfView = s.fightFieldOfView;
    c.fightCameraEulerCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    c.fightCameraPosCurve = AnimationCurve::Linear(0, 0, 1, 1);
    return r;
  }

  // The squad's books over every character made so far; the waiting ones start moving.
  CharactersManager* Books() {
    auto* books = GameObject::Create("CharactersManager")->AddComponent<CharactersManager>();
    books->ActivatePlayersOnStart();
    return books;
  }

  // Squad members standing still on a floor at the given x, released into the moving list and
  // then held kinematic, so only the test moves them (by their transforms).
  std::vector<Figure<PlayerCharacter>> StandingSquad(const std::vector<float>& xs) {
    Floor(-50, 50);
    std::vector<Figure<PlayerCharacter>> squad;
    for (size_t i = 0; i < xs.size(); ++i)
      squad.push_back(Player({.position = {xs[i], 0.02f, 0},
                              .maxVelocity = 0.0f,
                              .runForce = {0, 0, 0},
                              .name = "Player" + std::to_string(i + 1)}));
    Books();
    Steps(10);  // land and stand
    for (auto& f : squad) {
      f.body->SetIsKinematic(true);
      PlaceAt(f, xs[&f - squad.data()]);
    }
    return squad;
  }
  static void PlaceAt(const Figure<PlayerCharacter>& f, float x) {
    Vector3 p = f.object->transform().position();
    f.object->transform().SetPosition({x, p.y, p.z});
  }

  // Frames of `dt` seconds (more than one physics step each when dt > 0.02).
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
};

// The camera test level, played headless at 60 frames a second; every log line is kept.
class CameraLevel : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  void Open(int level) {
    ASSERT_TRUE(harness::StartTestLevel(session, "tests/camera/data", level));
    Frames(3);
    ASSERT_FALSE(session.loadFailed());
  }
  PlayerCharacter* Player(const std::string& name) {
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>(true))
      if (p->gameObject()->name == name) return p;
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session.Step(kFrame, false, Vector2(0.0f));
  }
  // Runs frames until `done` holds (true) or `limit` frames have passed (false).
  template <class F>
  bool FramesUntil(int limit, F done) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  LogCapture log;
  Session session;
};

}  // namespace camtest
