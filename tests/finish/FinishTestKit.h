#pragma once
// Shared set-up for the finish tests.
// finish_test::HelicopterWorld: the character world with a helicopter built in code the way the
// prefab builds one (approach and cabin volumes, a door, a rope, a stair to switch off), so
// timings can be read frame by frame; entries are fed through the volumes' own relay.
// finish_test::FinishLevel: the finish test level (tests/finish/data) played headless through a
// whole session on the game's prefabs, the squad released the way the start gate releases it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TestLevelSession.h"
#include "app/Session.h"
#include "characters/CharactersTestKit.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "squad/CharactersManager.h"
#include "squad/Helicopter.h"
#include "squad/PlayerActivator.h"

namespace finish_test {

inline constexpr float kStep = chartest::kStep;

// The smallest angle in degrees between a door's local rotation and the Euler angles `euler`.
inline float DegreesFrom(const GameObject* door, const Vector3& euler) {
  return Math::Angle(door->transform().localRotation(), Math::Euler(euler));
}

struct HelicopterRig {
  GameObject* root = nullptr;
  Helicopter* helicopter = nullptr;
  TriggerDetector* approach = nullptr;
  TriggerDetector* cabin = nullptr;
  GameObject* door = nullptr;
  GameObject* rope = nullptr;
  GameObject* stair = nullptr;
  Helicopter* operator->() const { return helicopter; }
};

// What a test may want to change before the helicopter comes to life.
struct RigSetup {
  Vector3 position{0.0f, 5.0f, 2.0f};
  bool withCabin = true;
  bool cabinActive = true;
  float doorCloseTime = 0.5f;
  float ropeScaleDuration = 0.4f;
  float ropeMaxScale = 4.0f;
  float flyTime = 1.0f;
  Vector3 flyMaxOffset{10.0f, 6.0f, 0.0f};
  AnimationCurve flySpeedCurve = AnimationCurve::Linear(0, 0, 1, 1);
};

inline const Vector3 kDoorOpened{0.0f, -70.0f, 0.0f};
inline const Vector3 kDoorClosed{0.0f, 0.0f, 0.0f};

class HelicopterWorld : public chartest::CharacterWorld {
 protected:
  static TriggerDetector* Volume(GameObject* parent, const std::string& name, const Vector3& local) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(local);
    o->layer = chartest::kDetector;
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.0f, 1.0f});
    box->SetIsTrigger(true);
    auto* detector = o->AddComponent<TriggerDetector>();
    detector->wishListLayerMask = 1 << chartest::kPlayer;
    return detector;
  }

  // A helicopter whose door starts closed and whose rope starts at full length; it becomes
  // active (and so decides whether it waits or leaves) before this returns.
  HelicopterRig MakeHelicopter(const RigSetup& setup = {}) {
    HelicopterRig rig;
    rig.root = GameObject::Create("Helicopter");
    rig.root->SetActive(false);
    rig.root->transform().SetPosition(setup.position);
    rig.approach = Volume(rig.root, "ApproachVolume", {-3, -4, -2});
    if (setup.withCabin) {
      rig.cabin = Volume(rig.root, "CabinVolume", {0, -0.5f, 0});
      rig.cabin->gameObject()->SetActive(setup.cabinActive);
    }
    rig.door = GameObject::Create("Door");
    rig.door->transform().SetParent(&rig.root->transform(), false);
    rig.rope = GameObject::Create("Rope");
    rig.rope->transform().SetParent(&rig.root->transform(), false);
    rig.rope->transform().SetLocalScale({1, setup.ropeMaxScale, 1});
    rig.stair = GameObject::Create("RopeStair");
    rig.stair->transform().SetParent(&rig.root->transform(), false);

    Helicopter& h = *rig.root->AddComponent<Helicopter>();
    rig.helicopter = &h;
    h.stairToDisable = rig.stair;
    h.throwRopeTriggerDetector = rig.approach;
    h.getPlayerTriggerDetector = rig.cabin;
    h.doorOpenedRotation = kDoorOpened;
    h.doorClosedRotation = kDoorClosed;
    h.doorCloseTime = setup.doorCloseTime;
    h.door = rig.door;
    h.flySpeedCurve = setup.flySpeedCurve;
    h.flyMaxOffset = setup.flyMaxOffset;
    h.flyTime = setup.flyTime;
    h.ropeT = rig.rope;
    h.ropeMaxScale = setup.ropeMaxScale;
    h.ropeScaleDuration = setup.ropeScaleDuration;
    rig.root->SetActive(true);
    return rig;
  }

  // A squad member's body entering `volume`, as the physics world reports it.
  static void Enter(TriggerDetector* volume, const chartest::Figure<PlayerCharacter>& who) {
    volume->OnTriggerEnter(*who.capsule);
  }
};

class FinishLevel : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ASSERT_TRUE(harness::StartTestLevel(session, "tests/finish/data", 1));
    _finishListener = PlayerCharacter::ReachFinishAction().Connect([this](PlayerCharacter* p) {
      finished.push_back(p->gameObject()->name);
    });
    Frames(3);
    ASSERT_FALSE(session.loadFailed());
    helicopter = session.world().FindObjectOfType<Helicopter>();
    ASSERT_NE(helicopter, nullptr);
  }
  // What a tap on the start gate does: the wall breaks, every waiting character falls and runs.
  void Release() {
    PlayerActivator* gate = session.world().FindObjectOfType<PlayerActivator>();
    ASSERT_NE(gate, nullptr);
    gate->DestroyThis();
  }
  // Runs frames; `each` (if given) is called after every one.
  template <class F>
  void Frames(int n, F each) {
    for (int i = 0; i < n; ++i) {
      session.Step(kFrame, false, Vector2(0.0f));
      each();
    }
  }
  void Frames(int n) {
    Frames(n, [] {});
  }
  std::vector<PlayerCharacter*> Squad() { return session.world().FindObjectsOfType<PlayerCharacter>(true); }

  Session session;
  Helicopter* helicopter = nullptr;
  std::vector<std::string> finished;  // names, in the order they reached the cabin

 private:
  Connection _finishListener;
};

}  // namespace finish_test
