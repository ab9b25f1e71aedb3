// The screens of a real level (level 1 and its generated overlay), used the way a player uses
// them: the menu opening the right end screen, the end screens' buttons loading the next level
// or the same one, the settings toggles and what the save keeps of them, and the pause.
#include "ScreensTestKit.h"
#include "RecordingHaptics.h"

#include <nlohmann/json.hpp>

#include "core/CoroutineTemplate.h"
#include "ground/TapHallManager.h"
#include "squad/CharactersManager.h"
#include "engine/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LoseUI.h"
#include "ui/StarAnimation.h"

namespace screens_test {
namespace {

bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }

TEST_F(LevelScreens, TheOverlayShowsTheLevelAndTheCoinsAndTheMenuHearsTheEndOnce) {
  EXPECT_EQ(Named("LevelText")->GetComponent<Text>()->text, "Level 1");
  EXPECT_EQ(Named("Count")->GetComponent<Text>()->text, "0") << "a new record has no coins";
  ASSERT_NE(MenuUI::Instance(), nullptr);
  GameObject* win = Named("WinScreen");
  GameObject* lose = Named("LoseScreen");
  ASSERT_TRUE(win && lose);
  EXPECT_FALSE(Shown(win));
  EXPECT_FALSE(Shown(lose));

  GameC::Instance()->OnLose();
  Frames(30);
  EXPECT_TRUE(Shown(lose));
  EXPECT_FALSE(Shown(win)) << "a lost level opens only the lose screen";
  EXPECT_FLOAT_EQ(lose->GetComponent<CanvasGroup>()->alpha, 1.0f);
  for (auto& slot : win->GetComponent<WinUI>()->starAnimations)
    EXPECT_EQ(slot->image->sprite, "ui/star-slot.png") << "no star is touched";

  // The arena and the books both announce a last death: the screen stays open, no new fade.
  GameC::Instance()->OnLose();
  Frames(1);
  EXPECT_FLOAT_EQ(lose->GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(Shown(win));
}

TEST_F(LevelScreens, AWinShowsItsStarsAndNextLevelOpensLevelTwo) {
  GameC* game = GameC::Instance();
  game->OnWin();
  ASSERT_EQ(game->stars(), 3) << "level 1 traps nobody and has no third-star task";
  Frames(120);  // the fade, then the three stars
  GameObject* win = Named("WinScreen");
  ASSERT_TRUE(Shown(win));
  for (auto& slot : win->GetComponent<WinUI>()->starAnimations) {
    EXPECT_EQ(slot->image->sprite, "ui/star.png");
    EXPECT_GT(slot->transform().localScale().x, 0.8f) << "popped in";
  }
  EXPECT_FALSE(Shown(Named("LoseScreen")));

  Click("NextButton");
  Frames(5);
  EXPECT_EQ(session->sceneName(), "Level2");
  EXPECT_EQ(session->levelNumber(), 2);
  EXPECT_EQ(Named("LevelText")->GetComponent<Text>()->text, "Level 2");
  EXPECT_FALSE(Shown(Named("WinScreen"))) << "the new level's screens start closed";
}

TEST_F(LevelScreens, TryAgainOnTheLoseScreenReloadsTheSameLevel) {
  GameC* lost = GameC::Instance();
  lost->OnLose();
  Frames(30);
  Click("RetryButton");
  Frames(5);
  EXPECT_EQ(session->sceneName(), "Level1");
  ASSERT_NE(GameC::Instance(), nullptr);
  EXPECT_NE(GameC::Instance(), lost) << "a new level scene";
  EXPECT_FALSE(GameC::Instance()->isFinished());
  EXPECT_FALSE(Shown(Named("LoseScreen")));
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 0) << "a loss advances nothing";
}

TEST_F(LevelScreens, TheRestartKeyOnTheLevelLabelPlaysTheLevelAgainInOneTapAndDigsNothing) {
  // Mid-run: the hole dug and the squad let go, then one tap on the key in the level label.
  const Vector2 ledge(682, 447), gate(429, 623);  // level 1's hole, and its gate
  for (int i = 0; i < 20; ++i) session->Step(kFrame, true, ledge);
  Frames(10);
  for (int i = 0; i < 2; ++i) session->Step(kFrame, true, gate);
  Frames(60);
  GameC* playing = GameC::Instance();
  ASSERT_TRUE(CharactersManager::Instance()->PlayersWaitOnStart().empty()) << "the squad runs";
  const long dug = session->GroundTriangleCount();
  GameObject* key = Named("LevelRestart");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->parent(), Named("LevelPanel")) << "it sits in the level label, in the top bar";
  Click("LevelRestart");
  Frames(3);
  EXPECT_EQ(session->sceneName(), "Level1");
  ASSERT_NE(GameC::Instance(), nullptr);
  EXPECT_NE(GameC::Instance(), playing) << "a new level scene";
  EXPECT_FALSE(GameC::Instance()->isFinished());
  EXPECT_EQ(CharactersManager::Instance()->PlayersWaitOnStart().size(), 3u) << "the squad is back at the gate";
  EXPECT_NE(session->GroundTriangleCount(), dug) << "the ground is whole again";
  // The new level's first press is the key's: it is the UI's, the digging never hears it.
  TapHallManager* digger = Find<TapHallManager>();
  ASSERT_NE(digger, nullptr);
  const Vector2 at = CentreOf(Named("LevelRestart"));
  for (int i = 0; i < 3; ++i) session->Step(kFrame, true, at);
  EXPECT_FALSE(digger->isTapedBefore) << "the press on the key reached the ground";
  EXPECT_TRUE(digger->groundDatas.empty());
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 0) << "a restart advances nothing";
}

TEST_F(LevelScreens, PauseStopsGameTimeAndItsRoutinesUntilTheBackKeyResumes) {
  PauseMenu* pause = Find<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  bool fired = false;
  CoroutineTemplate::WaitAndDoCoroutine(GameC::Instance(), 0.1f, [&] { fired = true; });
  Frames(1, /*back=*/true);
  ASSERT_TRUE(pause->isPaused());
  EXPECT_TRUE(Shown(Named("Paused")));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double time = world().time.time, unscaled = world().time.unscaledTime;
  const double fixed = world().time.fixedTime;
  Frames(60);
  EXPECT_EQ(world().time.time, time) << "game time stands";
  EXPECT_EQ(world().time.fixedTime, fixed) << "no physics step";
  EXPECT_NEAR(world().time.unscaledTime - unscaled, 1.0, 1e-6) << "the frames go on";
  EXPECT_FALSE(fired) << "a timed routine waits with the game";

  Frames(1, /*back=*/true);
  EXPECT_FALSE(pause->isPaused());
  EXPECT_FALSE(Shown(Named("Paused")));
  Frames(10);
  EXPECT_GT(world().time.time, time + 0.1);
  EXPECT_TRUE(fired);

  // The panel's own buttons: the pause button, Resume, and Restart, which leaves time running
  // in the reloaded level.
  Click("PauseButton");
  EXPECT_TRUE(pause->isPaused());
  Click("ResumeButton");
  EXPECT_FALSE(pause->isPaused());
  Click("PauseButton");
  Click("RestartButton");
  Frames(3);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NE(Find<PauseMenu>(), pause);
  EXPECT_FALSE(Find<PauseMenu>()->isPaused());
}

TEST_F(LevelScreens, AFingerHeldOnTheGroundIntoThePauseDigsNoMoreUntilTheGameGoesOn) {
  const Vector2 ledge(682, 447);  // level 1's hole, on the ledge's face
  const long untouched = session->GroundTriangleCount();
  for (int i = 0; i < 3; ++i) session->Step(kFrame, true, ledge);
  session->Step(kFrame, true, ledge, /*back=*/true);
  ASSERT_TRUE(Find<PauseMenu>()->isPaused());
  const long atPause = session->GroundTriangleCount();
  EXPECT_NE(atPause, untouched) << "the dig began before the pause";
  for (int i = 0; i < 30; ++i) session->Step(kFrame, true, ledge + Vector2(2.0f * i, 0));
  EXPECT_EQ(session->GroundTriangleCount(), atPause) << "nothing is dug while paused";
  session->Step(kFrame, true, ledge, /*back=*/true);
  for (int i = 0; i < 10; ++i) session->Step(kFrame, true, ledge + Vector2(60, 0));
  EXPECT_NE(session->GroundTriangleCount(), atPause) << "the held finger digs again once the game goes on";
}

TEST_F(LevelScreens, APressThatBeginsOnTheOverlaysControlsDigsNothingUnderThem) {
  // A control of the overlay over the ledge, where level 1's hole is dug.
  const Vector2 ledge(682, 447);
  GameObject* control = Named("Overlay")->AddChild(GameObject::CreateDetached("Control"));
  auto* rect = control->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = Vector2(0.0f);
  rect->anchoredPosition = ledge;
  rect->sizeDelta = Vector2(80.0f);
  Image* image = control->AddComponent<Image>();
  const long untouched = session->GroundTriangleCount();
  for (int i = 0; i < 20; ++i) session->Step(kFrame, true, ledge + Vector2(i, 0));
  session->Step(kFrame, false, ledge);
  EXPECT_EQ(session->GroundTriangleCount(), untouched) << "the press was the control's";

  image->raycastTarget = false;  // now a picture only: touches go through it
  for (int i = 0; i < 20; ++i) session->Step(kFrame, true, ledge);
  EXPECT_NE(session->GroundTriangleCount(), untouched);
}

TEST_F(LevelScreens, AFinishedLevelDoesNotPause) {
  GameC::Instance()->OnLose();
  Frames(1, /*back=*/true);
  EXPECT_FALSE(Find<PauseMenu>()->isPaused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelScreens, TheTogglesFlipTheSavedFlagsAndHapticsAndTheNextRunKeepsThem) {
  SettingsUI* settings = Find<SettingsUI>();
  ASSERT_NE(settings, nullptr);
  Image* sound = settings->sound.Get();
  Image* vibration = settings->vibration.Get();
  ASSERT_TRUE(sound && vibration);
  EXPECT_EQ(sound->sprite, settings->soundOn);
  EXPECT_EQ(vibration->sprite, settings->vibrationOn);
  ASSERT_TRUE(Haptics::IsEnabled());
  EXPECT_EQ(Haptics::CurrentDevice(), nullptr) << "a headless run vibrates nothing";
  auto device = RecordingHaptics::Install();
  Haptics::Light();
  ASSERT_EQ(device->played.size(), 1u) << "switched on, a tap reaches the device";

  Frames(1, /*back=*/true);
  EXPECT_FALSE(Shown(Named("VibrationButton"))) << "the panel opens closed";
  Click("SettingsButton");
  Frames(12);  // 0.2 s of fade on the unscaled clock, while paused
  EXPECT_TRUE(settings->settingsOpened());
  EXPECT_TRUE(Shown(Named("VibrationButton")));
  EXPECT_TRUE(Shown(Named("SoundButton")));
  EXPECT_FLOAT_EQ(sound->color.a, 1.0f);
  EXPECT_FLOAT_EQ(vibration->color.a, 1.0f);

  Click("SoundButton");
  EXPECT_FALSE(SLS::Data().Settings.SoundEnabled.Value());
  EXPECT_EQ(sound->sprite, settings->soundOff);
  EXPECT_TRUE(Haptics::IsEnabled()) << "sound leaves the haptics alone";
  Click("VibrationButton");
  EXPECT_FALSE(SLS::Data().Settings.VibrationEnabled.Value());
  EXPECT_EQ(vibration->sprite, settings->vibrationOff);
  EXPECT_FALSE(Haptics::IsEnabled());
  Haptics::ResetCounts();
  Haptics::Failure();
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Failure), 0) << "the next feedback plays nothing";
  EXPECT_EQ(device->played.size(), 1u) << "nothing more reached the device";

  // The second change came within the save's throttling interval; ending the run writes it.
  session.reset();
  auto stored = nlohmann::json::parse(Preferences::GetString("Data"));
  EXPECT_EQ(stored["Settings"]["SoundEnabled"]["Value"], false);
  EXPECT_EQ(stored["Settings"]["VibrationEnabled"]["Value"], false);

  Start(1);  // a new run, whose haptics start switched on until the level reads the setting
  settings = Find<SettingsUI>();
  EXPECT_EQ(settings->sound->sprite, settings->soundOff);
  EXPECT_EQ(settings->vibration->sprite, settings->vibrationOff);
  EXPECT_FALSE(Haptics::IsEnabled()) << "the level starts with the saved vibration setting";
}

TEST_F(LevelScreens, PressingSettingsTwiceQuicklyClosesFromFullyVisible) {
  SettingsUI* settings = Find<SettingsUI>();
  Frames(1, /*back=*/true);
  Click("SettingsButton");  // two frames of opening
  EXPECT_LT(settings->sound->color.a, 0.5f);
  Click("SettingsButton");  // closes: k = 1 - t / D from its own start
  EXPECT_FALSE(settings->settingsOpened());
  EXPECT_NEAR(settings->sound->color.a, 1.0f - 2.0f * kFrame / SettingsUI::kFadeTime, 1e-4f);
  Frames(12);
  EXPECT_FLOAT_EQ(settings->sound->color.a, 0.0f);
  EXPECT_FALSE(Shown(Named("VibrationButton")));
}

}  // namespace
}  // namespace screens_test
