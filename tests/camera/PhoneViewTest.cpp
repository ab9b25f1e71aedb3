// An upright phone's view of the campaign, played from the recorded solutions at 360 x 640: the
// followed figure stands at least 40 px tall from the first frame to the last, the squad and
// the gate show whole before the release, every fighter shows whole in a fight, everything
// there to be tapped and every caged friend shows before the squad gets to it, and none of it
// sits under the HUD.
#include <algorithm>
#include <cstdio>

#include "camera/PhoneRunKit.h"
#include "core/OptionalManager.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/PlayerActivator.h"

namespace {

using namespace phonerun;

const Vector2 kPhone{360.0f, 640.0f};
// 40 px of a 360 x 640 screen's height; a taller phone keeps the same share.
constexpr float kLeastFigureShare = 40.0f / 640.0f;

struct LevelOn {
  int level;
  Vector2 screen;
};

class PhoneView : public ::testing::TestWithParam<LevelOn> {};

TEST_P(PhoneView, TheFollowedFigureStandsFortyPixelsTallAndTheStartShowsSquadAndGateClearOfTheHud) {
  const Vector2 screen = GetParam().screen;
  PhoneRun run(screen);
  ASSERT_TRUE(run.Start(GetParam().level));
  CameraController* rig = nullptr;
  float least = 1e9f, sum = 0.0f;
  int measured = 0;
  const bool ended = run.StepUntil([&] {
    if (run.session().outcome().ended) return true;
    rig = OptionalManager<CameraController>();
    CharactersManager* books = OptionalManager<CharactersManager>();
    if (!rig || !books) return false;
    if (run.session().framesRun() > 30 && !books->PlayersWaitOnStart().empty()) {
      // The camera settled on the waiting squad: all of it and the gate in view, clear of the HUD.
      const HudRows hud = HudNow(run.session().world(), screen);
      for (const auto& member : books->PlayersWaitOnStart())
        EXPECT_TRUE(InViewAndClear(FigureBox(*member), screen, hud)) << member->gameObject()->name;
      for (PlayerActivator* gate : run.session().world().FindObjectsOfType<PlayerActivator>()) {
        if (gate->isOpened()) continue;
        ScreenBox box;
        const Vector3 at = gate->transform().position();
        for (float x : {-0.6f, 0.6f})
          for (float y : {-1.2f, 1.2f}) box.Add(Camera::main()->WorldToScreenPoint(at + Vector3(x, y, 0.0f)));
        EXPECT_TRUE(InViewAndClear(box, screen, hud)) << "the gate";
      }
    }
    if (PlayerCharacter* followed = rig->CurrentPlayerCharacter(); followed && !followed->IsDead()) {
      const float h = FigureBox(*followed).height();
      least = std::min(least, h);
      sum += h;
      ++measured;
    }
    return false;
  });
  ASSERT_TRUE(ended) << "the level never ended; frames " << run.session().framesRun() << " " << run.session().outcome().ResultName();
  EXPECT_TRUE(run.session().outcome().won) << "the solution wins upright too";
  EXPECT_GE(least, kLeastFigureShare * screen.y);
  std::printf("level %d at %.0fx%.0f: the followed figure %.1f px tall at least, %.1f px on average, over %d frames\n",
              GetParam().level, screen.x, screen.y, least, sum / std::max(1, measured), measured);
}

// Every fighter of both sides, whole and clear of the HUD (the fight's health bar included), from
// the moment the camera has settled on the fight to its end.
class PhoneFight : public ::testing::TestWithParam<int> {};

TEST_P(PhoneFight, EveryFighterShowsWholeAndClearOfTheHud) {
  PhoneRun run(kPhone);
  ASSERT_TRUE(run.Start(GetParam()));
  auto fighting = [] {
    CharactersManager* books = OptionalManager<CharactersManager>();
    FightZone* arena = OptionalManager<FightZone>();
    return books && arena && books->isFightStarted() && arena->HasLivingEnemy() && !books->PlayersInFight().empty();
  };
  ASSERT_TRUE(run.StepUntil(fighting)) << "no fight";
  for (int i = 0; i < 90; ++i) run.Step();  // the fight pose and the framing settle
  int frames = 0, outside = 0;
  std::string first;
  while (fighting() && frames < 3000) {
    const HudRows hud = HudNow(run.session().world(), kPhone);
    auto check = [&](const CharacterBase& c) {
      if (c.IsDead() || InViewAndClear(FigureBox(c), kPhone, hud)) return;
      if (!outside++) first = c.gameObject()->name + " at frame " + std::to_string(run.session().framesRun());
    };
    for (const auto& p : OptionalManager<CharactersManager>()->PlayersInFight())
      if (p) check(*p);
    for (const auto& e : OptionalManager<FightZone>()->Enemies)
      if (e) check(*e);
    ++frames;
    run.Step();
  }
  EXPECT_GT(frames, 30) << "the fight lasts";
  EXPECT_EQ(outside, 0) << "first outside: " << first;
}

INSTANTIATE_TEST_SUITE_P(Campaign, PhoneFight, ::testing::Values(16, 25, 26, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Whatever waits for a tap (a bomb, a ball over a button) shows whole and clear of the HUD
// before the squad gets to it, and every friend waiting in a cage before it is freed, on a run
// that leaves the tapping to a player on this screen, who taps each one as soon as it shows.
class PhoneThingsAhead : public ::testing::TestWithParam<int> {};

TEST_P(PhoneThingsAhead, EachShowsClearOfTheHudBeforeTheSquadReachesIt) {
  PhoneRun run(kPhone, /*leaveTappables=*/true);
  ASSERT_TRUE(run.Start(GetParam()));
  struct Watched {
    std::string what;
    float x = 0.0f;
    std::function<ScreenBox()> box;
    std::optional<Vector3> tap;  // where to tap it, for what waits for a tap
    std::function<bool()> over;  // for a friend: freed (a teleport may drop the squad beside it)
    bool seen = false, reached = false;
  };
  std::vector<Watched> watched;
  run.StepUntil([&] {
    CharactersManager* books = OptionalManager<CharactersManager>();
    if (!books) return false;
    if (watched.empty()) {
      for (TapHint* hint : run.session().world().FindObjectsOfType<TapHint>()) {
        Handle<TapHint> h = hint;
        const Vector3 at = hint->transform().position();
        watched.push_back({"the " + hint->gameObject()->name, at.x,
                           [h] {
                             ScreenBox box;
                             for (float d : {-0.4f, 0.4f})
                               if (h) box.Add(Camera::main()->WorldToScreenPoint(h->transform().position() + Vector3(d, d, 0)));
                             return box;
                           },
                           Vector3(at.x, at.y, -1.0f), {}});
      }
      for (const Handle<PlayerCharacter>& friendInCage : books->PlayersWaitRescue())
        if (friendInCage)
          watched.push_back({"the friend " + friendInCage->gameObject()->name, friendInCage->transform().position().x,
                             [f = friendInCage] { return f ? FigureBox(*f) : ScreenBox{}; }, std::nullopt,
                             [f = friendInCage] { return !f || f->CurrentState() != CharacterState::WaitRescue; }});
      if (watched.empty()) return true;
    }
    float front = -1e9f;
    for (const auto& p : books->PlayersCommonList())
      if (p) front = std::max(front, p->transform().position().x);
    const HudRows hud = HudNow(run.session().world(), kPhone);
    bool open = false;
    for (Watched& w : watched) {
      if (w.reached) continue;
      if (w.over ? w.over() : front > w.x - 1.5f) {
        w.reached = true;
        continue;
      }
      open = true;
      if (!w.seen && InViewAndClear(w.box(), kPhone, hud)) {
        w.seen = true;
        if (w.tap) run.TapAt(*w.tap);
        std::printf("level %d: %s at x = %.1f shows at frame %ld, the squad's front at x = %.1f\n", GetParam(),
                    w.what.c_str(), w.x, run.session().framesRun(), front);
      }
    }
    return !open;
  });
  ASSERT_FALSE(watched.empty()) << "the level has something to tap or a friend to free";
  for (const Watched& w : watched) EXPECT_TRUE(w.seen) << w.what << " at x = " << w.x << " never showed before the squad came";
}

INSTANTIATE_TEST_SUITE_P(Campaign, PhoneThingsAhead, ::testing::Values(3, 6, 7, 8, 12, 16, 18, 19, 20, 21, 24, 25, 26, 29, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

std::vector<LevelOn> ViewedLevels() {
  std::vector<LevelOn> all;
  // A 360 x 640 phone, and a tall one (19.5:9), whose narrower view the framing must fit too.
  for (Vector2 screen : {kPhone, Vector2(1080, 2340)})
    for (int level : {1, 6, 9, 16, 17, 26, 30}) all.push_back({level, screen});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Campaign, PhoneView, ::testing::ValuesIn(ViewedLevels()),
                         [](const ::testing::TestParamInfo<LevelOn>& info) {
                           return "Level" + std::to_string(info.param.level) + "At" +
                                  std::to_string(static_cast<int>(info.param.screen.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.screen.y));
                         });

}  // namespace
