// The detector on the real physics world: layer filter, plain before detailed, listeners that
// come and go, and handlers that destroy what they are told about.
#include <memory>

#include "LevelTestKit.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "core/TriggerDetector.h"

using namespace level_test;

namespace {
using zone_test::kStep;

// Listens to all eight callbacks while enabled, as the game's listeners do.
class Listener : public Component {
 public:
  // Must be set before the object joins a scene, because OnEnable reads through it to reach the
  // actions.
  Handle<TriggerDetector> detector;
  std::vector<std::string>* log = nullptr;  // shared with the test; not owned
  std::string tag = "";

  void OnEnable() override {
    ListenWhileEnabled(detector->TriggerEnterAction, &Listener::Enter);
    ListenWhileEnabled(detector->TriggerEnterActionDetailed, &Listener::EnterDetailed);
    ListenWhileEnabled(detector->TriggerExitAction, &Listener::Exit);
    ListenWhileEnabled(detector->TriggerExitActionDetailed, &Listener::ExitDetailed);
    ListenWhileEnabled(detector->CollisionEnterAction, &Listener::Hit);
    ListenWhileEnabled(detector->CollisionEnterActionDetailed, &Listener::HitDetailed);
    ListenWhileEnabled(detector->CollisionExitAction, &Listener::Leave);
    ListenWhileEnabled(detector->CollisionExitActionDetailed, &Listener::LeaveDetailed);
  }

 private:
  void Write(const std::string& s) { log->push_back(tag + s); }
  void Enter() { Write("enter"); }
  void EnterDetailed(Collider& c) { Write("enter " + c.gameObject()->name); }
  void Exit() { Write("exit"); }
  void ExitDetailed(Collider& c) { Write("exit " + c.gameObject()->name); }
  void Hit() { Write("hit"); }
  void HitDetailed(const Collision& c) {
    // The line grows with what the report carries: a contact with a body and an impulse above 0.1
    // gives "hit Ball body impulse", while a null body leaves out " body".
    Write("hit " + c.gameObject->name + (c.rigidbody ? " body" : "") + (Math::Magnitude(c.impulse) > 0.1f ? " impulse" : ""));
  }
  void Leave() { Write("leave"); }
  void LeaveDetailed(const Collision& c) { Write("leave " + c.gameObject->name); }
};

class TriggerDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallLayerTable(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // A detector volume (trigger) or solid box at the origin.
  TriggerDetector* Detector(bool trigger, int mask) {
    GameObject* o = GameObject::Create("Zone");
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    // As a trigger the box leads to the enter and exit lines; as a solid box it leads to hit and
    // leave.
    box->SetIsTrigger(trigger);
    auto* d = o->AddComponent<TriggerDetector>();
    d->wishListLayerMask = mask;
    return d;
  }
  Listener* Listen(TriggerDetector* d, const std::string& tag = "") {
    // Built detached so that `detector`, `log` and `tag` are in place before AddRoot brings the
    // object to life and OnEnable subscribes. The scene takes over ownership there; `l` stays
    // valid because the object itself does not move, only the pointer that owns it.
    GameObject* o = GameObject::CreateDetached("Listener").release();
    std::unique_ptr<GameObject> owned(o);
    auto* l = o->AddComponent<Listener>();
    l->detector = d;
    l->log = &log;
    l->tag = tag;
    world.activeScene()->AddRoot(std::move(owned));
    return l;
  }
  // Without gravity a ball stays where it is put, so a test decides by SetPosition when it enters
  // or leaves.
  GameObject* Ball(const std::string& name, int layer, const Vector3& at, bool gravity = false) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    o->AddComponent<Rigidbody>()->SetUseGravity(gravity);
    return o;
  }

  World world;
  std::vector<std::string> log;
};
TEST_F(TriggerDetectorTest, RelaysOnlyLayersInItsList) {
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  // Bit n of the mask stands for layer n: 1 << kPlayer is 1 << 8, or 256. A mask of 0 admits
  // nothing and -1 has all bits set, so both balls are reported. The last mask also names kGround,
  // which adds no line because no ball is on that layer.
  const Case cases[] = {
      {0, {}},
      {-1, {"enter", "enter P", "enter", "enter E", "exit", "exit P", "exit", "exit E"}},
      {1 << kPlayer, {"enter", "enter P", "exit", "exit P"}},
      {(1 << kEnemy) | (1 << kGround), {"enter", "enter E", "exit", "exit E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    log.clear();
    TriggerDetector* d = Detector(true, c.mask);
    Listen(d);
    GameObject* p = Ball("P", kPlayer, {-1, 0, 0});
    GameObject* e = Ball("E", kEnemy, {1, 0, 0});
    Steps(2);
    // The box reaches up to y = 0.5, so a ball of radius 0.3 at y = 5 is well clear and its exit
    // is due.
    p->GetComponent<Rigidbody>()->SetPosition({-1, 5, 0});
    e->GetComponent<Rigidbody>()->SetPosition({1, 5, 0});
    Steps(2);
    EXPECT_EQ(log, c.expected);
    // Removes this case's detector, listener and balls, which would otherwise write into the next
    // case's log. The new scene is needed because the helpers add their objects to the active one.
    world.UnloadScene(world.activeScene());
    world.CreateScene("Next");
  }
}

TEST_F(TriggerDetectorTest, CollisionReportsUseTheBodysObjectLayer) {
  TriggerDetector* d = Detector(false, 1 << kPlayer);
  Listen(d);
  // A body on "Player" whose collider sits on a child object on "Default".
  GameObject* root = GameObject::Create("Root");
  root->layer = kPlayer;
  root->transform().SetPosition({0, 2, 0});
  root->AddComponent<Rigidbody>();
  auto child = GameObject::CreateDetached("Shape");
  // The child keeps the default layer, which the mask lacks, so a hit can be reported only if the
  // body's own object is the one judged.
  child->AddComponent<SphereCollider>()->SetRadius(0.3f);
  root->AddChild(std::move(child));
  Steps(60);
  // Guards the two reads by index below. More lines may follow the first contact, so the exact
  // size is not checked.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "hit");
  EXPECT_EQ(log[1], "hit Root body impulse");

  // The same body in a trigger detector is judged by its collider's object: "Default".
  log.clear();
  TriggerDetector* zone = Detector(true, 1 << kPlayer);
  zone->transform().SetPosition({10, 0, 0});
  Listen(zone, "zone ");
  // The jump also ends the contact with the solid box, whose listener may write untagged lines.
  // That is why the loop looks for the "zone" prefix instead of expecting an empty log.
  root->GetComponent<Rigidbody>()->SetPosition({10, 0.2f, 0});
  Steps(2);
  for (auto& line : log) EXPECT_EQ(line.rfind("zone", 0), std::string::npos) << line;
}

TEST_F(TriggerDetectorTest, PlainCallbackRunsBeforeTheDetailedOne) {
  TriggerDetector* d = Detector(false, -1);
  Listen(d);
  GameObject* ball = Ball("Ball", kDefault, {0, 1.5f, 0}, true);
  // The ball's underside starts 0.7 above the box, a fall of about 0.4 s under ordinary gravity;
  // 40 steps of 0.02 s leave time to land and settle.
  Steps(40);
  ball->GetComponent<Rigidbody>()->SetPosition({0, 20, 0});
  Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"hit", "hit Ball body impulse", "leave", "leave Ball"}));
}

TEST_F(TriggerDetectorTest, InactiveListenerMissesWhatTheDetectorStillRelays) {
  TriggerDetector* d = Detector(true, -1);
  // Connected before "always ", and the expected lines keep that order within each kind of
  // callback.
  Listener* zone = Listen(d, "zone ");
  Listen(d, "always ");
  GameObject* ball = Ball("Ball", kDefault, {0, 0, 0});
  Steps(2);
  zone->SetEnabled(false);  // the zone is switched off between two contacts
  ball->GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
  Steps(2);
  // Every plain handler runs before every detailed one.
  EXPECT_EQ(log, (std::vector<std::string>{"zone enter", "always enter", "zone enter Ball", "always enter Ball",
                                           "always exit", "always exit Ball"}));
}

TEST_F(TriggerDetectorTest, HandlerThatDestroysTheDetectorStopsTheDetailedReport) {
  TriggerDetector* d = Detector(true, -1);
  int detailed = 0;
  Connection onDTriggerEnter = d->TriggerEnterAction.Connect([&] { world.DestroyImmediate(d->gameObject()); });
  Connection onDTriggerEnterDetailed = d->TriggerEnterActionDetailed.Connect([&](Collider&) { ++detailed; });
  Ball("Ball", kDefault, {0, 0, 0});
  Steps(2);
  // `d` points to a destroyed object by now, so the test reads its own counter and looks the zone
  // up by name.
  EXPECT_EQ(detailed, 0);
  EXPECT_EQ(world.Find("Zone"), nullptr);
}

TEST_F(TriggerDetectorTest, HandlerThatDestroysTheOtherBodyLeavesNoDanglingBodyInTheReport) {
  TriggerDetector* d = Detector(false, -1);
  GameObject* ball = Ball("Ball", kDefault, {0, 1.5f, 0}, true);
  std::vector<std::string> seen;
  // Removes the body but keeps the ball's object, so the detailed report that follows must still
  // name the ball while its `rigidbody` has become null.
  Connection onDCollisionEnter = d->CollisionEnterAction.Connect([&] { world.DestroyImmediate(ball->GetComponent<Rigidbody>()); });
  Connection onDCollisionEnterDetailed = d->CollisionEnterActionDetailed.Connect([&](const Collision& c) {
    seen.push_back(c.gameObject->name + (c.rigidbody ? " with a body" : " without a body"));
  });
  Steps(40);
  EXPECT_EQ(seen, std::vector<std::string>{"Ball without a body"});
}

}  // namespace
