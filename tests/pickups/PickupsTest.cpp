// Pickups and the small motion components: collecting, coins flying to the counter, objects
// that remove themselves, spin, or turn by a tween.
#include <cmath>
#include <filesystem>

#include "PickupsTestKit.h"
#include "engine/Camera.h"
#include "engine/Preferences.h"
#include "engine/Tween.h"
#include "save/SaveLoadSystem.h"
#include "level/AutoDestroy.h"
#include "level/CoinCollector.h"
#include "level/CoinMove.h"
#include "level/ObjectRotateControl.h"
#include "level/RotatingObject.h"
#include "level/TapHint.h"

using namespace pickups_test;

namespace {

// Adds nothing to the shared fixture. GoogleTest builds a new fixture object for each test, so the
// world and its effects manager never carry over from one test to the next.
class BonusTest : public PickupsWorld {};

TEST_F(BonusTest, ABonusCollectedTwiceInOneStepSparklesOnceAndGoes) {
  GameObject* o = GameObject::Create("Diamond");
  o->transform().SetPosition({1, 2, 0});
  auto* bonus = o->AddComponent<Bonus>();
  // Taken before the pickup is collected: the raw pointer would dangle once the object is removed,
  // while the handle can still be asked and then tests false.
  Handle<GameObject> handle = o;
  bonus->Get();
  bonus->Get();
  EXPECT_EQ(vfx->getBonusRequests().count, 1u);
  // Removal shows only after a frame has run, so a second Get in the same step still reaches a
  // live object.
  Steps(1);
  EXPECT_FALSE(handle);
}

TEST_F(BonusTest, AHangingPickupGlowsOnAndOffUntilItsTapAndThenTakesBackItsOwnColours) {
  GameObject* o = GameObject::Create("Bomb");
  auto* body = o->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* bonus = o->AddComponent<Bonus>();
  bonus->needEnableRigidbody = true;
  bonus->rigidbody = body;
  // The part is a child with its own renderer, so the hint has to work through its renderers list,
  // not through a renderer on the pickup itself.
  GameObject* part = o->AddChild(GameObject::CreateDetached("Ball"));
  auto* look = part->AddComponent<MeshRenderer>();
  const Color own{0.1f, 0.1f, 0.12f, 0.9f};
  look->color = own;
  auto* hint = o->AddComponent<TapHint>();
  hint->bonus = bonus;
  hint->renderers = {look};
  hint->period = 1.0f;
  hint->strength = 0.6f;
  const Vector3 before = o->transform().position();

  // Both start at the far end of the range, so the first sample replaces them. 60 steps of 0.02 s
  // make 1.2 s, longer than the 1 s period, so a full rise and fall is seen.
  float brightest = 0.0f, dimmest = 1.0f;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    brightest = std::max(brightest, look->color.r);
    dimmest = std::min(dimmest, look->color.r);
    EXPECT_FLOAT_EQ(look->color.a, own.a) << "the glow leaves the alpha alone";
  }
  EXPECT_TRUE(hint->Waiting());
  EXPECT_GT(brightest, own.r + 0.4f) << "it lights up towards the glow";
  EXPECT_LT(dimmest, own.r + 0.05f) << "and falls back, once a period";
  EXPECT_EQ(o->transform().position(), before) << "colours only: the pickup does not move while it waits";

  bonus->Activate();  // the tap
  // The hint gets one frame after the tap to put the colours back and switch itself off. The
  // colour is then compared exactly, since a leftover trace of the glow would stay on the pickup
  // for good.
  Steps(1);
  EXPECT_FALSE(hint->Waiting());
  EXPECT_EQ(look->color, own);
  EXPECT_FALSE(hint->enabled());
}

// A scratch preference folder for the World's whole life: made before the World, removed after
// the World's last write (its save store writes what is pending as it goes).
struct ScratchPreferences {
  std::string dir;
  ScratchPreferences() {
    // mkdtemp overwrites the X's in place, which is why the pattern is a local, writable string
    // and is itself the folder's path on success.
    std::string pattern = (std::filesystem::temp_directory_path() / "holeway-pickups-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : "";
    Preferences::SetDataDir(dir);
  }
  ~ScratchPreferences() {
    // Preferences are pointed away from the folder before it is deleted. The error_code overload
    // reports a failed removal through ec, because a filesystem exception leaving a destructor
    // would end the whole test program.
    Preferences::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The order of the bases matters: bases are built left to right and destroyed in reverse, so the
// folder exists before the World in PickupsWorld is constructed and outlives its destruction.
// Swapping them would break that.
class CoinCountTest : public ScratchPreferences, public PickupsWorld {};

// The collector counts coins into the save and nothing else: a gem, a laser's ball or a pickup
// of no kind taken by the squad is no coin.
TEST_F(CoinCountTest, OnlyCoinsCollectedAddToTheSavedCountOncePerCoin) {
  // Stops here if the scratch folder could not be made, before any coin is counted into a save.
  ASSERT_FALSE(dir.empty());
  GameObject* holder = GameObject::Create("Game");
  auto* collector = holder->AddComponent<CoinCollector>();
  // Each pair is a kind and what it adds to the count. The expected total runs 1, 1, 1, 1, 2: the
  // closing coin shows that counting still works after the kinds that add nothing.
  const std::pair<BonusType, int> cases[] = {{BonusType::Coin, 1}, {BonusType::Diamond, 0}, {BonusType::Unknown, 0},
                                             {BonusType::Ring, 0}, {BonusType::Coin, 1}};
  int expected = 0;
  for (auto [kind, adds] : cases) {
    GameObject* o = GameObject::Create("Pickup");
    auto* bonus = o->AddComponent<Bonus>();
    bonus->bonusType = kind;
    bonus->Get();
    bonus->Get();  // a second catcher in the same step
    expected += adds;
    // Checked before the step, so the count has to change during Get itself and not when the
    // pickup is removed.
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), expected) << static_cast<int>(kind);
    Steps(1);
  }
  EXPECT_EQ(collector->collected(), 2);
  EXPECT_EQ(world.FindObjectOfType<CoinMove>(true), nullptr) << "no flyer without its template";
}

// A camera at the origin looking along +z over a 400 x 300 screen, and a counter at a screen
// point: the coin's flight target is the world point 5 units in front of the camera there.
class CoinTest : public PickupsWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first: it registers the components and loads the project settings that
    // the objects made below may depend on.
    PickupsWorld::SetUp();
    world.screenSize = {400, 300};
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    camera = c->AddComponent<Camera>();
  }
  // The counter's transform holds a screen point in pixels, not a world position; the 400 x 300
  // screen puts its centre at (200, 150).
  GameObject* Counter(const Vector3& screenPoint) {
    GameObject* o = GameObject::Create("CoinCounter");
    o->tag = "CoinUI";
    o->transform().SetPosition(screenPoint);
    return o;
  }
  // Built detached so that _distance and _targetTag are set before the coin comes to life in
  // AddRoot. The scene then owns the object, and the returned pointer is only borrowed.
  CoinMove* Coin(const Vector3& at, float distance = 0.5f) {
    auto owned = GameObject::CreateDetached("Coin");
    owned->transform().SetPosition(at);
    auto* coin = owned->AddComponent<CoinMove>();
    coin->_distance = distance;
    coin->_targetTag = "Player";
    world.activeScene()->AddRoot(std::move(owned));
    return coin;
  }
  Camera* camera = nullptr;
};

TEST_F(CoinTest, ACoinFliesToThePointBehindTheCounterAndSwitchesOffThere) {
  Counter({400, 300, 0});  // the top-right corner
  GameObject* player = GameObject::Create("Runner");
  player->tag = "Player";
  // 100 units away, far outside the coin's _distance of 0.5, so the player's pull plays no part
  // and only the flight to the counter is measured.
  player->transform().SetPosition({100, 0, 0});
  CoinMove* coin = Coin({0, -2, 6});
  const Vector3 target = coin->targetPosition();
  EXPECT_NEAR(Math::Distance(camera->ScreenToWorldPoint({400, 300, 5}), target), 0, 1e-4f);
  float last = Math::Distance(coin->transform().position(), target);
  int frames = 0;
  // The limit of 200 frames (4 s) ends the loop if the coin never arrives. Reading the coin
  // afterwards is fine because it is switched off, not destroyed.
  while (coin->gameObject()->activeSelf() && frames < 200) {
    Steps(1);
    ++frames;
    float d = Math::Distance(coin->transform().position(), target);
    // The distance must shrink on each frame the coin stays active. The frame that switches it off
    // is exempt here, but its distance is still kept in last for the check after the loop.
    if (coin->gameObject()->activeSelf()) {
      EXPECT_LT(d, last) << "frame " << frames;
    }
    last = d;
  }
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_LT(last, 0.5f) << "switched off within _distance of the counter";
  // Guards against a jump straight to the target, which would satisfy the other checks.
  EXPECT_GT(frames, 5);
}

TEST_F(CoinTest, ACoinAlreadyWithinItsDistanceOfTheCounterSwitchesOffOnTheFirstFrame) {
  Counter({200, 150, 0});
  GameObject* player = GameObject::Create("Runner");
  player->tag = "Player";
  player->transform().SetPosition({100, 0, 0});
  // The flight target is (0, 0, 5), only 0.5 from the coin and well within its _distance of 5.
  CoinMove* coin = Coin({0, 0, 5.5f}, 5);
  Steps(1);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(CoinTest, ANearTargetDrawsTheCoinTowardItToo) {
  Counter({200, 150, 0});  // straight ahead: the flight target is (0, 0, 5)
  GameObject* player = GameObject::Create("Runner");
  player->tag = "Player";
  player->transform().SetPosition({3, 0, 10});
  // The player is 1 unit away, inside the _distance of 2, while the flight target (0, 0, 5) is
  // about 5.4 away, so the coin is drawn but not switched off. The two pulls oppose each other
  // along x, which lets the check tell them apart.
  CoinMove* with = Coin({2, 0, 10}, 2);
  Steps(1);
  // Drawn toward the player (+x) before the flight pull: further along x than the flight alone.
  const float flightOnly = 2 + (0 - 2) * (kStep * CoinMove::kFlightSpeed);
  EXPECT_GT(with->transform().position().x, flightOnly + 0.05f);
}

TEST_F(CoinTest, ACoinWithoutACounterIsOneLogLineAndStaysWhereItIs) {
  LogCapture log;
  GameObject* player = GameObject::Create("Runner");
  player->tag = "Player";
  player->transform().SetPosition({50, 0, 0});
  CoinMove* coin = Coin({0, 0, 6});
  // Ten frames with a single warning show that the missing counter is not reported again on each
  // frame.
  Steps(10);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "CoinMove on \"Coin\": no object tagged \"CoinUI\""));
  EXPECT_EQ(coin->transform().position(), Vector3(0, 0, 6));
  EXPECT_TRUE(coin->gameObject()->activeSelf());
}

class MotionTest : public PickupsWorld {};

TEST_F(MotionTest, AnAutoDestroyObjectGoesSecSecondsAfterItBecomesActive) {
  // Built detached, so `sec` is set before the object comes to life, as from a file.
  auto earlyOwned = GameObject::CreateDetached("Early");
  earlyOwned->AddComponent<AutoDestroy>()->sec = 0.5f;
  GameObject* early = world.activeScene()->AddRoot(std::move(earlyOwned));
  auto owned = GameObject::CreateDetached("Late");
  // Switched off before it joins the scene, so it is never active there until the test activates
  // it.
  owned->SetActive(false);
  owned->AddComponent<AutoDestroy>()->sec = 0.5f;
  GameObject* late = world.activeScene()->AddRoot(std::move(owned));
  Handle<GameObject> earlyHandle = early, lateHandle = late;
  // 24 frames, then 2 more, bracket the 0.5 s limit at 0.48 s and 0.52 s. The frame of slack on
  // either side keeps rounding in the summed time from deciding the result.
  Seconds(0.48f);
  EXPECT_TRUE(earlyHandle);
  Seconds(0.04f);
  EXPECT_FALSE(earlyHandle);
  Seconds(1);
  ASSERT_TRUE(lateHandle) << "an inactive object waits for its activation";
  late->SetActive(true);
  Seconds(0.48f);
  EXPECT_TRUE(lateHandle);
  Seconds(0.04f);
  EXPECT_FALSE(lateHandle);
}

TEST_F(MotionTest, AnAutoDestroyObjectSwitchedOffAndOnIsStillRemovedByItsFirstSchedule) {
  GameObject* o = GameObject::Create("Puff");
  o->AddComponent<AutoDestroy>()->sec = 1;
  Handle<GameObject> h = o;
  Seconds(0.3f);
  o->SetActive(false);
  Seconds(0.2f);
  o->SetActive(true);  // schedules again, for 1.5 s
  // Brings the total to 0.3 + 0.2 + 0.52 = 1.02 s: past the first schedule at 1 s but well short
  // of the second at 1.5 s, so only the first can have removed the object.
  Seconds(0.52f);
  EXPECT_FALSE(h) << "the first removal, at 1 s, still stands";
}

TEST_F(MotionTest, ARotatingObjectSpinsAboutItsOwnAxesAtItsRate) {
  GameObject* o = GameObject::Create("Coin");
  o->transform().SetLocalRotation(Math::Euler(90, 0, 0));
  o->AddComponent<RotatingObject>()->rotateVector = {0, 0, 90};
  Seconds(1);
  // The spin is multiplied on the right, which turns about the object's own, already tilted axes;
  // the opposite order would spin about the parent's. One frame turns 1.8 degrees, so the 0.5
  // tolerance also catches a frame too many or too few.
  const Quaternion expected = Math::Euler(90, 0, 0) * Math::Euler(0, 0, 90);
  EXPECT_LT(Math::Angle(o->transform().localRotation(), expected), 0.5f);
}

// The turn an ObjectRotateControl has made, read from its tween.
float TurnZ(const ObjectRotateControl* c) { return c->rotateSequence().currentAngles().z; }

TEST_F(MotionTest, ARotateControlTurnsOnceWithItsEaseAndStops) {
  struct Case {
    Ease ease;
    float atHalf;  // degrees of a 90-degree turn at half time
  };
  // At half time InQuad gives 0.5 * 0.5 = 0.25 of 90, or 22.5, and OutQuad gives 1 - 0.25 = 0.75,
  // or 67.5. Unset has to behave as Linear.
  const Case cases[] = {{Ease::Linear, 45}, {Ease::Unset, 45}, {Ease::InQuad, 22.5f}, {Ease::OutQuad, 67.5f}};
  for (const Case& c : cases) {
    GameObject* o = GameObject::Create("Door");
    auto* control = o->AddComponent<ObjectRotateControl>();
    control->_rotateValue = {0, 0, 90};
    control->_rotateSpeed = 1;
    control->_rotateEaseType = c.ease;
    Steps(1);  // Start builds the tween; the first frame advances it
    // With the first frame this makes 0.02 + 0.48 = 0.5 s, half of the turn, as _rotateSpeed is
    // the turn's duration in seconds and not a rate.
    Seconds(0.48f);
    EXPECT_NEAR(TurnZ(control), c.atHalf, 0.5f) << static_cast<int>(c.ease);
    Seconds(1);
    EXPECT_FLOAT_EQ(TurnZ(control), 90);
    EXPECT_FALSE(control->rotateSequence().isPlaying());
    // The checks above read the tween's own angles; this one confirms that the turn reached the
    // object's transform.
    EXPECT_LT(Math::Angle(o->transform().localRotation(), Math::Euler(0, 0, 90)), 0.1f);
  }
}

TEST_F(MotionTest, ALoopedRotateControlKeepsTurnsBeyond360AndRestartsWithoutEnd) {
  GameObject* o = GameObject::Create("Fan");
  auto* control = o->AddComponent<ObjectRotateControl>();
  control->_rotateValue = {0, 720, 0};
  control->_rotateSpeed = 2;
  control->_isLoop = true;
  Steps(1);
  Seconds(1.48f);
  // 1.5 s of a 2 s pass is 0.75 * 720 = 540 degrees. The angle is read from the tween because a
  // rotation alone cannot tell 540 from 180.
  EXPECT_NEAR(control->rotateSequence().currentAngles().y, 540, 1) << "three quarters of two full turns";
  Seconds(100);
  EXPECT_TRUE(control->rotateSequence().isPlaying());
  // 101.5 s in all, at 2 s a pass, is 50 whole passes and part of another.
  EXPECT_GE(control->rotateSequence().completedLoops(), 50);
}

TEST_F(MotionTest, ARotateControlWithNoTimeIsOneLogLineTurnsAtOnceAndDoesNotSpin) {
  LogCapture log;
  GameObject* o = GameObject::Create("Lid");
  auto* control = o->AddComponent<ObjectRotateControl>();
  control->_rotateValue = {0, 0, 30};
  control->_rotateSpeed = 0;
  control->_isLoop = true;
  Steps(3);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "ObjectRotateControl on \"Lid\": _rotateSpeed 0 is not above 0; the object is turned at once and "
                      "not looped"),
            1);
  // Counts lines of all levels, so nothing else may be logged beside the one warning, even over
  // three frames.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FLOAT_EQ(TurnZ(control), 30);
  EXPECT_FALSE(control->rotateSequence().isPlaying());
}

TEST_F(MotionTest, ATweenSequencePlaysItsTurnsOneAfterAnother) {
  GameObject* o = GameObject::Create("Arm");
  TweenSequence sequence;
  // Turns are relative: the second starts from the 90 the first reached and brings the arm back to
  // 0. A pass lasts 1.5 s and two passes 3 s.
  sequence.AppendRotate({0, 0, 90}, 1).AppendRotate({0, 0, -90}, 0.5f, Ease::Linear).SetLoops(2);
  sequence.Play(*o);
  struct Probe {
    float at;
    float z;
  };
  // 1.25 s is halfway through the turn back, 90 - 45 = 45. 1.75 s is 0.25 s into the second pass,
  // 22.5. 3.5 s lies beyond the end and must rest at 0.
  const Probe probes[] = {{0.5f, 45}, {1.0f, 90}, {1.25f, 45}, {1.75f, 22.5f}, {2.5f, 90}, {3.5f, 0}};
  float t = 0;
  for (const Probe& p : probes) {
    // Update takes the time since the last call, hence the difference. The step from 1.25 to 1.75
    // crosses the end of a pass, so leftover time has to carry into the next one.
    sequence.Update(p.at - t);
    t = p.at;
    EXPECT_NEAR(sequence.currentAngles().z, p.z, 1e-3f) << "at " << p.at;
  }
  EXPECT_FALSE(sequence.isPlaying()) << "two passes, then done";
  EXPECT_EQ(sequence.completedLoops(), 2);
  TweenSequence blink;  // a pass far shorter than a frame, looped: counted, never overflowing
  blink.AppendRotate({0, 0, 90}, 1e-30f).SetLoops(TweenSequence::kEndless);
  blink.Play(*o);
  // Each 1 s update covers about 1e30 passes, far more than a 64-bit integer can count, yet the
  // sequence must keep playing and its count stay positive.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(blink.Update(1));
  EXPECT_GT(blink.completedLoops(), 0);
  TweenSequence empty;
  empty.Play(*o);
  EXPECT_FALSE(empty.Update(1)) << "nothing to play";
}

}  // namespace
