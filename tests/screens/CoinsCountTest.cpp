// The coins the squad picks up: counted into the save, shown live by the counter, each one flying
// from where it was picked up to the counter's coin, and kept through a restart and into the next
// run. Played on the game's level 4 (three coins on the cave floor) from its recorded solution.
#include "ScreensTestKit.h"

#include "engine/Camera.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Text.h"
#include "level/Bonus.h"
#include "level/CoinCollector.h"
#include "level/CoinMove.h"
#include "ui/LevelUI.h"

namespace screens_test {
namespace {

int CoinsLeft(World& world) {
  int n = 0;
  for (Bonus* b : world.FindObjectsOfType<Bonus>())
    if (b->bonusType == BonusType::Coin && b->IsAlive()) ++n;
  return n;
}

class CoinsCount : public LevelScreens {
 protected:
  std::string CounterText() { return Named("Count")->GetComponent<Text>()->text; }
  // The counter's coin on the screen, where the flyers head.
  Vector2 CounterCoin() {
    GameObject* icon = world().FindWithTag(CoinMove::TAG_CoinUI);
    return icon ? CentreOf(icon) : Vector2(-1.0f);
  }
};

TEST_F(CoinsCount, LevelFoursSolutionCountsEveryCoinPickedUpFliesEachToTheCounterAndARestartKeepsThem) {
  session.reset();
  Start(4);
  std::string error;
  auto script = InputScript::Load(kGameAssets + "/solutions/4.txt", error);
  ASSERT_TRUE(script) << error;
  const int coinsAtStart = CoinsLeft(world());
  ASSERT_EQ(coinsAtStart, 3) << "level 4 holds three coins";
  EXPECT_EQ(CounterText(), "0");

  // Played to the win, watching the counter and the flyers on the way.
  size_t frame = 0;
  int shownMost = 0, flyersSeen = 0, flyersArrived = 0;
  std::vector<Handle<CoinMove>> flyers;
  std::vector<float> startGap;  // each flyer's screen distance to the counter's coin when it appeared
  while (!GameC::IsFinished() && frame < 60 * 60) {
    InputFrame f = script->FrameAt(frame++, world().screenSize);
    session->Step(kFrame, f.held, f.position);
    const int picked = coinsAtStart - CoinsLeft(world());
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), picked) << "frame " << frame;
    EXPECT_EQ(CounterText(), std::to_string(picked)) << "the counter shows the count at once";
    shownMost = std::max(shownMost, picked);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    for (CoinMove* flyer : world().FindObjectsOfType<CoinMove>(true)) {
      auto known = std::find_if(flyers.begin(), flyers.end(), [&](const Handle<CoinMove>& h) { return h.Get() == flyer; });
      const Vector2 at(camera->WorldToScreenPoint(flyer->transform().position()));
      if (known == flyers.end()) {
        flyers.emplace_back(flyer);
        startGap.push_back(Math::Distance(at, CounterCoin()));
        ++flyersSeen;
      } else if (!flyer->gameObject()->activeSelf() && startGap[known - flyers.begin()] >= 0.0f) {
        // The camera has moved on with the squad meanwhile: the flyer still ends over the counter.
        EXPECT_LT(Math::Distance(at, CounterCoin()), 60.0f) << "frame " << frame;
        ++flyersArrived;
        startGap[known - flyers.begin()] = -1.0f;  // counted once
      }
    }
  }
  ASSERT_TRUE(GameC::Instance()->playerWin());
  const int picked = coinsAtStart - CoinsLeft(world());
  EXPECT_EQ(picked, 3) << "the solution runs over all three";
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), picked);
  EXPECT_EQ(Find<CoinCollector>()->collected(), picked);
  EXPECT_EQ(flyersSeen, picked) << "one flyer per coin";
  for (int i = 0; i < 60 && flyersArrived < flyersSeen; ++i) {
    Frames(1);
    for (size_t k = 0; k < flyers.size(); ++k)
      if (startGap[k] >= 0.0f && (!flyers[k] || !flyers[k]->gameObject()->activeSelf())) {
        ++flyersArrived;
        startGap[k] = -1.0f;
      }
  }
  EXPECT_EQ(flyersArrived, flyersSeen) << "every flyer reached the counter and switched off";

  // A restart plays the level again from its start: the coins taken stay taken.
  Find<Nuvora::UI::LevelUI>()->Restart();
  Frames(4);
  EXPECT_EQ(CoinsLeft(world()), 3) << "the level is back";
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 3);
  EXPECT_EQ(CounterText(), "3");

  // And the next run of the program reads them from the save.
  Start(4);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 3);
  EXPECT_EQ(CounterText(), "3");
}

TEST_F(CoinsCount, AFlyerHeadsForTheCounterOnTheScreenAndSwitchesOffThere) {
  // One coin picked up where the squad stands at the start: the flyer's picture closes in on
  // the counter's coin frame by frame until it switches off.
  auto owned = GameObject::CreateDetached("Coin");
  owned->transform().SetPosition(Vector3(-4.0f, 0.6f, 0.0f));
  Bonus* pickup = owned->AddComponent<Bonus>();
  pickup->bonusType = BonusType::Coin;
  world().activeScene()->AddRoot(std::move(owned));
  pickup->Get();
  CoinMove* flyer = world().FindObjectOfType<CoinMove>();
  ASSERT_NE(flyer, nullptr);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vector2 counter = CounterCoin();
  ASSERT_GE(counter.x, 0.0f);
  float last = Math::Distance(Vector2(camera->WorldToScreenPoint(flyer->transform().position())), counter);
  EXPECT_GT(last, 200.0f) << "it starts in the level, far from the counter";
  int frames = 0;
  Handle<CoinMove> handle = flyer;
  while (handle && handle->gameObject()->activeSelf() && frames < 120) {
    Frames(1);
    ++frames;
    if (!handle || !handle->gameObject()->activeSelf()) break;
    const float gap = Math::Distance(Vector2(camera->WorldToScreenPoint(handle->transform().position())), counter);
    EXPECT_LT(gap, last) << "frame " << frames;
    last = gap;
  }
  EXPECT_LT(frames, 90) << "it arrives within a second and a half";
  EXPECT_LT(last, 60.0f) << "it was over the counter when it switched off";
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 1);
  EXPECT_EQ(CounterText(), "1");
}

}  // namespace
}  // namespace screens_test
