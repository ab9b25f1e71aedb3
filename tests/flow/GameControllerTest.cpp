// The level's game controller: the level start and its two announcements a frame apart, the
// stars of a win, the saved count, and the end happening once however often it is announced.
#include <sys/wait.h>
#include <unistd.h>

#include "FlowTestKit.h"
#include "RecordingHaptics.h"
#include "engine/AnalyticsOutbox.h"
#include "engine/Haptics.h"
#include "engine/Time.h"
#include "game/GameC.h"
#include "save/SaveLoadSystem.h"
#include "squad/CharactersManager.h"

namespace flow_test {
namespace {

class GameFlow : public FlowWorld {
 protected:
  void SetUp() override {
    FlowWorld::SetUp();
    MakeManager({"A", "B", "C"});
    SceneCustomManager::InitializeByLastLevelLoader();  // as the first scene does
  }
  // Opens level scene `scene` with a game controller in it and runs its first frame.
  GameC* Play(const std::string& scene) {
    Open(scene);
    auto holder = GameObject::CreateDetached("Game");
    game = holder->AddComponent<GameC>();
    listening.Add(game->OnLevelStart.Connect([this](int n) { started.push_back({n, Time::frameCount()}); }));
    listening.Add(game->OnInitComplite.Connect([this] { initComplete.push_back(Time::frameCount()); }));
    listening.Add(game->OnLevelEnd.Connect([this](bool won) { ended.push_back(won); }));
    SceneManager::GetActiveScene()->AddRoot(std::move(holder));
    world.Frame(kFrame);
    return game;
  }
  // An object of the level carrying the third-star tag.
  GameObject* AddStar3(bool active) {
    auto o = GameObject::CreateDetached("Star3");
    o->tag = GameC::TAG_Star3Content;
    o->SetActive(active);
    return SceneManager::GetActiveScene()->AddRoot(std::move(o));
  }

  // The level events in the analytics outbox, oldest first: name, level, and the result of a
  // finish ("" for a start).
  std::vector<std::vector<std::string>> LevelEvents() const {
    std::vector<std::vector<std::string>> out;
    for (const AnalyticsEvent& e : AnalyticsOutbox::Read(0, 1000).events) {
      if (e.name != "level_start" && e.name != "level_finish") continue;
      // A row has three columns even for a start, which carries no result, so whole lists can be
      // compared at once.
      std::vector<std::string> row{e.name, "", ""};
      for (const auto& [key, value] : e.parameters) {
        if (key == "level") row[1] = value.text;
        if (key == "result") row[2] = value.flag ? "won" : "lost";
      }
      out.push_back(row);
    }
    return out;
  }

  GameC* game = nullptr;
  std::vector<std::pair<int, int64_t>> started;  // level number, frame
  std::vector<int64_t> initComplete;            // frames
  std::vector<bool> ended;
  Connections listening;  // the fixture's handlers, ended with it
};

TEST_F(GameFlow, TheLevelStartsOnItsFirstFrameAndTheSetUpIsAnnouncedOneFrameLater) {
  StoreCompleted(4);
  Play("B");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, 5) << "the saved count plus one";
  EXPECT_TRUE(initComplete.empty());
  EXPECT_EQ(Time::targetFrameRate(), 60);
  world.Frame(kFrame);
  ASSERT_EQ(initComplete.size(), 1u);
  EXPECT_EQ(initComplete[0], started[0].second + 1);
  // Five more frames show that neither announcement is repeated.
  for (int i = 0; i < 5; ++i) world.Frame(kFrame);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_EQ(initComplete.size(), 1u);
  EXPECT_FALSE(GameC::IsFinished());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GameFlow, HapticsFollowTheSavedVibrationSettingAtEachLevelStart) {
  auto device = RecordingHaptics::Install();
  for (bool vibration : {false, true, false}) {
    SLS::Data().Settings.VibrationEnabled.SetValue(vibration);
    Play("A");
    EXPECT_EQ(Haptics::IsEnabled(), vibration);
  }
  Haptics::ResetCounts();
  game->LevelEnd(false);
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Failure), 0) << "muted";
  EXPECT_TRUE(device->played.empty()) << "muted";

  SLS::Data().Settings.VibrationEnabled.SetValue(true);
  Play("B");
  game->LevelEnd(true);
  ASSERT_EQ(device->played.size(), 1u);
  EXPECT_EQ(device->played[0].first, Haptics::Pattern::Success);
  EXPECT_EQ(device->played[0].second, Haptics::Waveform(Haptics::Pattern::Success));
}

// A win is worth two stars. The third needs allRescue and no active third-star object; inactive
// ones count as done.
struct StarCase {
  bool allRescue;
  int star3Active;
  int star3Inactive;
  int stars;
};

class Stars : public GameFlow, public ::testing::WithParamInterface<StarCase> {};

TEST_P(Stars, AWinGivesThreeOnlyWithEveryoneFreedAndNoThirdStarTaskLeft) {
  Play("A");
  for (int i = 0; i < GetParam().star3Active; ++i) AddStar3(true);
  for (int i = 0; i < GetParam().star3Inactive; ++i) AddStar3(false);
  if (GetParam().allRescue) game->AllRescue();
  CharactersManager::WinAction().Invoke();
  EXPECT_TRUE(game->playerWin());
  EXPECT_EQ(game->stars(), GetParam().stars);
}

// {true, 0, 2, 3} has two inactive objects and still gets three stars, while {true, 2, 1, 2} has
// two active ones left and stays at two.
INSTANTIATE_TEST_SUITE_P(Cases, Stars,
                         ::testing::Values(StarCase{true, 0, 0, 3}, StarCase{true, 1, 0, 2}, StarCase{true, 0, 2, 3},
                                           StarCase{true, 2, 1, 2}, StarCase{false, 0, 0, 2},
                                           StarCase{false, 1, 0, 2}));

TEST_F(GameFlow, AThirdStarTaskDoneBeforeTheWinGivesTheThirdStar) {
  Play("A");
  GameObject* task = AddStar3(true);
  game->AllRescue();
  task->SetActive(false);  // e.g. the bonus was picked up
  game->LevelEnd(true);
  EXPECT_EQ(game->stars(), 3);
}

// The squad's books, the arena and a late arrival can announce the end more than once.
struct EndCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters and digits
  // only.
  std::string name;
  std::vector<bool> announced;  // true: a win, false: a loss
  bool won;
};

class OneEndPerLevel : public GameFlow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OneEndPerLevel, StarsCountHapticsAndTheEndAnnouncementHappenOnce) {
  StoreCompleted(2);
  Play("C");
  EXPECT_FALSE(GameC::IsFinished());
  for (bool win : GetParam().announced) {
    if (win)
      CharactersManager::WinAction().Invoke();
    else
      CharactersManager::LoseAction().Invoke();
    world.Frame(kFrame);
  }
  EXPECT_TRUE(GameC::IsFinished());
  EXPECT_EQ(ended, std::vector<bool>{GetParam().won});
  EXPECT_EQ(game->playerWin(), GetParam().won);
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), GetParam().won ? 3 : 2);
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", -1), GetParam().won ? 3 : 2) << "stored";
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Success), GetParam().won ? 1 : 0);
  EXPECT_EQ(Haptics::PlayedCount(Haptics::Pattern::Failure), GetParam().won ? 0 : 1);
  EXPECT_EQ(game->stars(), GetParam().won ? 2 : 0);
  // The finish reports the number the start reported, although the count has moved on.
  EXPECT_EQ(LevelEvents(), (std::vector<std::vector<std::string>>{{"level_start", "Level_3", ""},
                                                                  {"level_finish", "Level_3", GetParam().won ? "won" : "lost"}}));
}

// The mixed cases show that the first announcement decides: LossThenWin stays a loss and leaves
// the count alone, and WinThenLoss stays a win.
INSTANTIATE_TEST_SUITE_P(Cases, OneEndPerLevel,
                         ::testing::Values(EndCase{"Win", {true}, true}, EndCase{"WinThenLateArrival", {true, true}, true},
                                           EndCase{"Loss", {false}, false},
                                           EndCase{"LossByBooksAndArena", {false, false}, false},
                                           EndCase{"LossThenWin", {false, true}, false},
                                           EndCase{"WinThenLoss", {true, false}, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameFlow, AfterAWinTheNextLevelIsTheOneAfterAndAfterALossTheSameAgain) {
  StoreCompleted(0);
  Play("A");
  CharactersManager::WinAction().Invoke();
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 2) << "the number follows the count";
  game->NextLevel();
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"B"});

  started.clear();
  Play("B");
  EXPECT_EQ(started[0].first, 2);
  CharactersManager::LoseAction().Invoke();
  game->RestartLevel();
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"B"});
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 1);
  EXPECT_EQ(SceneCustomManager::GetNumberOfCurrentLevelOnStart(), 2) << "a loss keeps the number";
}

TEST_F(GameFlow, AGoneControllerHearsNoMoreAnnouncements) {
  Play("A");
  world.Destroy(game->gameObject());
  world.Frame(kFrame);
  CharactersManager::WinAction().Invoke();
  CharactersManager::LoseAction().Invoke();
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 0);
}

// Each game read the count once and stored its own count plus one, so two games on one folder
// counted two wins as one. The game itself refuses a second game on its folder; the count must
// hold even so.
TEST_F(GameFlow, TwoProcessesWinningAtOnceOnOneDataFolderCountEveryWin) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "needs fork(), which the browser build has not";
#endif
  constexpr int kWins = 60;
  Preferences::Close();  // each process opens its own connection
  std::vector<pid_t> games;
  for (int g = 0; g < 2; ++g) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kWins; ++i) {
        Play("A");
        CharactersManager::WinAction().Invoke();
        // Levels take a while to play: the other game's writes come in between.
        usleep(3000);
      }
      Preferences::Close();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ASSERT_GT(pid, 0);
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TempSaveLoad::Forget();
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 2 * kWins);
}

}  // namespace
}  // namespace flow_test
