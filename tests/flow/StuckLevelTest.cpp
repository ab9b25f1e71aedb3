// A level the squad can no longer win ends with the lose screen a few seconds after the squad came
// to its last stand, and a squad that only waits for something under way is left alone. Played
// headless through whole sessions on the levels of tests/flow/stuck (written by its make_levels),
// and on the game's level 8 with its bomb never tapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "FlowTestKit.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "game/GameC.h"
#include "game/StuckSquadWatcher.h"
#include "level/Bomb.h"
#include "level/DestroyableBlock.h"
#include "squad/CharactersManager.h"
#include "../app/Harness.h"
#include "../app/TestLevelSession.h"

namespace flow_test {
namespace {

const std::string kStuckLevels = "tests/flow/stuck";  // under the source tree
constexpr float kEndsWithin = 5.0f;  // seconds of game time from the squad's last stand to the end

enum StuckLevel { kWall = 1, kStrip, kBomb, kHome, kCurrent, kZone };

// What one play showed.
struct Played {
  bool ended = false, won = false;
  float endedAt = 0.0f;      // game seconds at the end
  float lastMoveAt = 0.0f;   // game seconds when a living member was last a stride from where it stood at the end
  int errorLines = 0;
  std::string firstError;
};

class StuckLevels : public FreshProgress {
 protected:
  // Plays stuck level `level` for up to `seconds`: the squad is let go on the first frame, and
  // `each` runs after every frame.
  Played Play(int level, float seconds, const std::function<void(Session&)>& each = {}) {
    Played out;
    LogCapture log;
    Session session;
    if (::testing::AssertionResult started = harness::StartTestLevel(session, kStuckLevels, level); !started) {
      ADD_FAILURE() << started.message();
      return out;
    }
    session.Step(kFrame, false, Vector2(0.0f));
    CharactersManager* books = CharactersManager::Instance();
    if (!books || !GameC::Instance() || session.loadFailed()) {
      ADD_FAILURE() << "the level lacks its managers";
      return out;
    }
    books->ActivatePlayersOnStart();
    // Where each member stood, frame by frame, to find when the squad came to its last stand.
    std::map<const PlayerCharacter*, std::vector<std::pair<float, Vector3>>> track;
    while (session.world().time.time < seconds && !out.ended) {
      session.Step(kFrame, false, Vector2(0.0f));
      const float now = static_cast<float>(session.world().time.time);
      for (const auto* list : {&books->PlayersCommonList(), &books->PlayersReadyToFight(), &books->PlayersInFight()})
        for (const auto& p : *list)
          if (p) track[p.Get()].push_back({now, p->transform().position()});
      if (each) each(session);
      if (GameC::IsFinished()) {
        out.ended = true;
        out.won = GameC::Instance()->playerWin();
        out.endedAt = now;
      }
    }
    for (const auto& [member, path] : track)
      for (const auto& [at, where] : path)
        if (Math::Distance(where, path.back().second) > 1.0f) out.lastMoveAt = std::max(out.lastMoveAt, at);
    for (const LogLine& line : log.Lines())
      if (line.level == LogLevel::Error && out.errorLines++ == 0) out.firstError = line.text;
    return out;
  }
};

TEST_F(StuckLevels, ASquadStandingForGoodLosesWithinFiveSecondsOfItsLastStand) {
  const std::pair<int, const char*> cases[] = {{kWall, "against a wall nothing breaks"},
                                               {kStrip, "on a strip at the foot of a step too high"}};
  for (auto [level, what] : cases) {
    SCOPED_TRACE(what);
    Played p = Play(level, 30.0f);
    ASSERT_TRUE(p.ended) << "the level ends by itself";
    EXPECT_FALSE(p.won);
    EXPECT_GT(p.lastMoveAt, 0.5f) << "the squad ran before it stood";
    EXPECT_LE(p.endedAt - p.lastMoveAt, kEndsWithin) << "stood from " << p.lastMoveAt << " s, ended at " << p.endedAt;
    EXPECT_GE(p.endedAt - p.lastMoveAt, 2.0f) << "a moment's stop is not the end";
    EXPECT_EQ(p.errorLines, 0) << p.firstError;
  }
}

TEST_F(StuckLevels, ASquadHeldByAZoneWaitsForThePlayerThenLoses) {
  // Held where it stands by a zone, the squad waits for a dig far longer than a squad at a wall,
  // but a player who never comes back still gets the lose screen.
  const std::pair<int, const char*> cases[] = {{kCurrent, "pressed against a step by a current"},
                                               {kZone, "standing in an amber zone"}};
  for (auto [level, what] : cases) {
    SCOPED_TRACE(what);
    Played p = Play(level, 60.0f);
    ASSERT_TRUE(p.ended) << "the level ends by itself";
    EXPECT_FALSE(p.won);
    EXPECT_LT(p.lastMoveAt, 10.0f) << "the squad came to stand early";
    EXPECT_GE(p.endedAt - p.lastMoveAt, 20.0f) << "stood from " << p.lastMoveAt << " s, ended at " << p.endedAt;
    EXPECT_LE(p.endedAt - p.lastMoveAt, 30.0f + kEndsWithin) << "stood from " << p.lastMoveAt << " s, ended at " << p.endedAt;
    EXPECT_EQ(p.errorLines, 0) << p.firstError;
  }
}

TEST_F(StuckLevels, ABombOnItsWayDownKeepsTheLevelGoingUntilItBreaksTheWall) {
  // Tapped just before the squad would count as stuck; it falls for over a second before the
  // squad catches it.
  bool tapped = false, wallBroken = false, endedBeforeTheWall = false;
  Played p = Play(kBomb, 15.0f, [&](Session& session) {
    StuckSquadWatcher* watcher = session.world().FindObjectOfType<StuckSquadWatcher>();
    ASSERT_NE(watcher, nullptr);
    Bomb* bomb = session.world().FindObjectOfType<Bomb>();
    if (!tapped && bomb && watcher->stuckFor() > watcher->stillTime - 0.5f) {
      bomb->Activate();
      tapped = true;
    }
    DestroyableBlock* wall = session.world().FindObjectOfType<DestroyableBlock>();
    const bool broken = !wall || !wall->collider || !wall->collider->enabled();
    if (broken && !wallBroken) endedBeforeTheWall = GameC::IsFinished();
    wallBroken |= broken;
  });
  EXPECT_TRUE(tapped) << "the squad came to stand at the wall";
  EXPECT_TRUE(wallBroken) << "the bomb reached the squad";
  EXPECT_FALSE(endedBeforeTheWall) << "the level ended while the bomb fell";
}

TEST_F(StuckLevels, OneMemberHomeAndTheRestStuckNearTheHelicopterIsAWin) {
  // The books hold the win back while a moving member is near the helicopter; stuck at the
  // wall, it never comes, so the watcher gives the win the member at home earned.
  bool sentHome = false;
  Played p = Play(kHome, 20.0f, [&](Session& session) {
    StuckSquadWatcher* watcher = session.world().FindObjectOfType<StuckSquadWatcher>();
    CharactersManager* books = CharactersManager::Instance();
    if (sentHome || !watcher || watcher->stuckFor() < 1.0f || books->PlayersCommonList().empty()) return;
    books->PlayersCommonList().front()->ReachFinish();
    sentHome = true;
  });
  ASSERT_TRUE(sentHome);
  ASSERT_TRUE(p.ended);
  EXPECT_TRUE(p.won);
  EXPECT_LE(p.endedAt - p.lastMoveAt, kEndsWithin);
}

TEST_F(StuckLevels, TheClosedStartGateIsNoStandstillThePlayerHasNotStarted) {
  Session session;
  ASSERT_TRUE(harness::StartTestLevel(session, kStuckLevels, kWall));
  for (int frame = 0; frame < 20 * 60; ++frame) session.Step(kFrame, false, Vector2(0.0f));
  EXPECT_FALSE(GameC::IsFinished()) << "twenty seconds at the start";
  ASSERT_NE(CharactersManager::Instance(), nullptr);
  EXPECT_EQ(CharactersManager::Instance()->PlayersWaitOnStart().size(), 3u);
}

// The game's level 8, its hole dug and its gate tapped but its bomb never dropped: the squad
// runs into the brick wall on the middle floor, and the headless run ends there with "lose".
TEST(StuckCampaignLevel, AWallThatWasNeverBrokenEndsTheHeadlessRunWithLose) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "runs the holeway program, and the browser build cannot start one";
#endif
  harness::ScratchDir scratch;
  const std::string assets = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
  std::ifstream in(assets + "/solutions/8.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The bomb's tap is the script's last press: it is let go.
  size_t last = lines.size();
  while (last > 0 && lines[last - 1].rfind("1 ", 0) != 0) --last;
  while (last > 0 && lines[last - 1].rfind("1 ", 0) == 0) lines[--last][0] = '0';
  std::ofstream out(scratch / "no-bomb.txt");
  for (const std::string& line : lines) out << line << "\n";
  out.close();
  harness::RunResult r = harness::Run({"--headless", "--assets", assets, "--level", "8", "--input", scratch / "no-bomb.txt",
                                       "--data-dir", scratch / "data", "--width", "1280", "--height", "720"},
                                      "", scratch);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto line = nlohmann::json::parse(r.LastLine(), nullptr, false);
  ASSERT_FALSE(line.is_discarded()) << r.out;
  EXPECT_EQ(line["result"], "lose") << line.dump();
  EXPECT_EQ(line["stuckRule"], true) << "the closing line tells this loss from a fall: " << line.dump();
  // The squad reaches the wall some eight seconds in; it used to stand there until the run's limit.
  EXPECT_LT(line["seconds"].get<double>(), 16.0) << line.dump();
}

}  // namespace
}  // namespace flow_test
