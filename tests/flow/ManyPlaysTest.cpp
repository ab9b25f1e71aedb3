// Level 1 won again and again in one data folder, as a player who replays it for ever: the saved
// record stays the same size and readable, the settings stay the player's, the count counts every
// win. The game starts afresh every 100 wins (the next start reads the save back, which is where a
// record grown past the reader's limit used to lose the settings). HOLEWAY_MANY_WINS sets the
// number of wins; the README gives the long form's figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FlowTestKit.h"
#include "engine/AnalyticsOutbox.h"
#include "game/GameC.h"
#include "save/RecordText.h"
#include "save/SaveLoadSystem.h"
#include "squad/CharactersManager.h"
#include "ui/TutorialController.h"

namespace flow_test {
namespace {

constexpr int kWinsPerStart = 100;

int WinsAsked() {
  const char* text = std::getenv("HOLEWAY_MANY_WINS");
#ifdef __EMSCRIPTEN__
  const int otherwise = 50;  // the same path, at the browser's slower pace
#else
  const int otherwise = 200;
#endif
  return text && *text ? std::atoi(text) : otherwise;
}

class ManyPlays : public FreshProgress {
 protected:
  // A new start of the game on level 1, played until its level has started.
  void StartTheGame() {
    game.reset();
    game = std::make_unique<Session>();
    SessionSetup setup;
    setup.assetsDir = kGameAssets;
    setup.level = 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(game->Start(setup, error, badValue)) << error;
    UntilTheLevelRuns();
  }
  // Frames until a fresh level 1 is under way (its controller has started and not ended).
  void UntilTheLevelRuns() {
    for (int i = 0; i < 600; ++i) {
      game->Step(kFrame, false, Vector2(0, 0));
      GameC* controller = game->world().FindObjectOfType<GameC>();
      if (controller && !controller->isFinished() && game->world().FindObjectOfType<Nuvora::UI::TutorialController>())
        return Frames(2);
    }
    FAIL() << "level 1 did not start";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Step(kFrame, false, Vector2(0, 0));
  }
  // The squad's books announce the win, as when the squad reaches the helicopter.
  void Win() {
    CharactersManager::WinAction().Invoke();
    GameC* controller = game->world().FindObjectOfType<GameC>();
    ASSERT_TRUE(controller && controller->isFinished() && controller->playerWin());
    Frames(1);
  }

  LogCapture log;
  std::unique_ptr<Session> game;
};

TEST_F(ManyPlays, Level1WonAgainAndAgainLeavesABoundedReadableSaveWithTheSettingsIntact) {
  const int wins = WinsAsked();
  const auto began = std::chrono::steady_clock::now();
  StartTheGame();
  SLS::Data().Settings.SoundEnabled.SetValue(false);
  SLS::Data().Settings.VibrationEnabled.SetValue(false);

  size_t recordBytes = 0;
  for (int w = 1; w <= wins && !HasFatalFailure(); ++w) {
    Win();
    const std::string stored = Preferences::GetString(SaveLoadSystem::DataKey);
    if (w == 1) recordBytes = stored.size();
    ASSERT_EQ(stored.size(), recordBytes) << "after win " << w << ", the record grew: " << stored.substr(0, 300);
    if (w % kWinsPerStart == 0) {
      StartTheGame();
    } else {
      game->world().FindObjectOfType<GameC>()->RestartLevel();  // the restart button
      UntilTheLevelRuns();
    }
  }
  game.reset();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // What the next start finds.
  Preferences::Close();
  const auto fileBytes = std::filesystem::file_size(std::filesystem::path(dataDir) / "preferences.db");
  World next;  // the next start's World, which reads the count afresh
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), wins);
  SaveLoadData record;
  std::vector<std::string> problems;
  const std::string text = Preferences::GetString(SaveLoadSystem::DataKey);
  ASSERT_EQ(ReadRecordText(text, "Data", record, problems), RecordRead::Whole) << text;
  EXPECT_FALSE(record.Settings.SoundEnabled.Value());
  EXPECT_FALSE(record.Settings.VibrationEnabled.Value());
  EXPECT_EQ(record.TutorialData.Passed.Value(), std::vector<int>{1}) << "level 1's tutorial, once";
  EXPECT_LT(text.size(), 512u);
  EXPECT_FALSE(Preferences::HasKey("Data.unreadable.1"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << log.Lines().front().text;
  std::printf("[ figures  ] %d wins of level 1 in %.1f s; record %zu bytes, preferences.db %ju bytes, %lld events\n",
              wins, seconds, text.size(), static_cast<uintmax_t>(fileBytes),
              static_cast<long long>(AnalyticsOutbox::Count()));
}

}  // namespace
}  // namespace flow_test
