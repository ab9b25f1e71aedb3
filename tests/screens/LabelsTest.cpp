// The overlay's small labels: the loading dots on the program's clock, the row of star icons,
// and the coins label following the saved count across a reload of the level.
#include "ScreensTestKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LoadingScreen.h"
#include "ui/StarsUI.h"

namespace screens_test {
namespace {

class Labels : public ScreensWorld {
 protected:
  LoadingScreen* Loading(float speed) {
    GameObject* o = GameObject::Create("Loading");
    auto* screen = o->AddComponent<LoadingScreen>();
    screen->loadingLabel = o->AddComponent<Text>();
    screen->dotsSpeed = speed;
    return screen;
  }
};

TEST_F(Labels, TheLoadingDotsCountUpToThreeAndStartOverEveryFourSteps) {
  LoadingScreen* screen = Loading(2.0f);  // a step every half second
  // After n frames of 1/64 s the program has run n / 64 s.
  const std::pair<int, const char*> expected[] = {
      {1, "Loading"}, {31, "Loading"}, {32, "Loading."}, {64, "Loading.."}, {96, "Loading..."}, {127, "Loading..."},
      {128, "Loading"}, {160, "Loading."}};
  int done = 0;
  for (auto [frames, text] : expected) {
    Frames(frames - done);
    done = frames;
    EXPECT_EQ(screen->loadingLabel->text, text) << "after " << frames << " frames";
  }
  screen->gameObject()->SetActive(false);
  Frames(32);
  EXPECT_EQ(screen->loadingLabel->text, "Loading.") << "an inactive label changes nothing";
}

TEST_F(Labels, WithoutSpeedTheLoadingTextHasNoDots) {
  LoadingScreen* screen = Loading(0.0f);
  screen->loadingText = "Wait";
  Frames(200);
  EXPECT_EQ(screen->loadingLabel->text, "Wait");
}

TEST_F(Labels, TheStarRowShowsEarnedStarsFirstAndEmptySlotsAfter) {
  GameObject* o = GameObject::Create("Stars");
  auto* row = o->AddComponent<Nuvora::UI::StarsUI>();
  row->starIcon = "star";
  row->starBackgroundIcon = "slot";
  for (int i = 0; i < 4; ++i) row->stars.push_back(o->AddChild(GameObject::CreateDetached("S"))->AddComponent<Image>());
  row->SetCount(2);
  EXPECT_EQ((std::vector<std::string>{row->stars[0]->sprite, row->stars[1]->sprite, row->stars[2]->sprite,
                                      row->stars[3]->sprite}),
            (std::vector<std::string>{"star", "star", "slot", "slot"}));
  row->SetCount(0);
  EXPECT_EQ(row->stars[0]->sprite, "slot");
}

TEST_F(LevelScreens, TheCoinsLabelFollowsTheSavedCountAndLetsGoOfItWithItsLevel) {
  Text* label = Named("Count")->GetComponent<Text>();
  SLS::Data().Game.Coins.SetValue(12);
  EXPECT_EQ(label->text, "12");
  GameC::Instance()->RestartLevel();
  Frames(4);
  // The old label is gone with its level; a change now reaches only the new one.
  SLS::Data().Game.Coins.SetValue(13);
  EXPECT_EQ(Named("Count")->GetComponent<Text>()->text, "13");
  EXPECT_EQ(SLS::Data().Game.Coins.OnValueChanged.Count(), 1u);
}

}  // namespace
}  // namespace screens_test
