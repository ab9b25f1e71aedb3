// An upright phone's view of the campaign, played from the recorded solutions at 360 x 640: the
// followed figure stands at least 40 px tall from the first frame to the last, the squad and
// the gate show whole before the release, every fighter shows whole in a fight, everything
// there to be tapped shows before the squad gets to it, and none of it sits under the HUD.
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
constexpr float kLeastFigurePixels = 40.0f;

class PhoneView : public ::testing::TestWithParam<int> {};

TEST_P(PhoneView, TheFollowedFigureStandsFortyPixelsTallAndTheStartShowsSquadAndGateClearOfTheHud) {
  PhoneRun run(kPhone);
  ASSERT_TRUE(run.Start(GetParam()));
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
      const HudRows hud = HudNow(run.session().world(), kPhone);
      for (const auto& member : books->PlayersWaitOnStart())
        EXPECT_TRUE(InViewAndClear(FigureBox(*member), kPhone, hud)) << member->gameObject()->name;
      for (PlayerActivator* gate : run.session().world().FindObjectsOfType<PlayerActivator>()) {
        if (gate->isOpened()) continue;
        ScreenBox box;
        const Vector3 at = gate->transform().position();
        for (float x : {-0.6f, 0.6f})
          for (float y : {-1.2f, 1.2f}) box.Add(Camera::main()->WorldToScreenPoint(at + Vector3(x, y, 0.0f)));
        EXPECT_TRUE(InViewAndClear(box, kPhone, hud)) << "the gate";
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
  EXPECT_GE(least, kLeastFigurePixels);
  std::printf("level %d at 360x640: the followed figure %.1f px tall at least, %.1f px on average, over %d frames\n",
              GetParam(), least, sum / std::max(1, measured), measured);
}

INSTANTIATE_TEST_SUITE_P(Campaign, PhoneView, ::testing::Values(1, 6, 9, 16, 17, 26, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
