// The story test level (tests/squad/story, written by its make_levels) played headless through a
// whole session, on the real physics and animation, from the input script recorded for it: the
// tap on the start gate, the hole dug through the ledge, the arena fight with its HUD and the
// camera's fight pose, the climb up the rope and the helicopter's departure.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/GamePressPlacer.h"
#include "app/Session.h"
#include "camera/CameraController.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/input/InputScript.h"
#include "game/GameC.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/Helicopter.h"
#include "ui/FightUI.h"

namespace story_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 90 * 60;   // a level that has not ended after 90 s never will
constexpr float kAfterTheEnd = 4.0f;   // seconds played on after the end, for the departure
const std::string kStoryDir = std::string(HOLEWAY_SOURCE_DIR) + "/tests/squad/story";
const Vector3 kGateTop{-3.0f, 1.9f, -1.0f};  // on the gate's wall, above any dig of the ledge

// What one play of the level showed.
struct Played {
  bool ended = false, won = false;
  int levelEnds = 0;        // OnLevelEnd announcements
  int frames = 0;           // frames until the end
  bool fightStarted = false, cameraInFightPose = false, hudShown = false;
  size_t enemiesAtStart = 0, enemiesLeft = 0;
  int fighters = 0;         // the most squad members fighting at once
  std::set<std::string> climbers;
  size_t finished = 0;
  bool cameraStopped = false;  // the rig disabled at the win and still since
  Vector3 helicopterAtWin{0.0f}, helicopterAtEnd{0.0f}, flyMaxOffset{0.0f};
  int errorLines = 0;
  std::string firstError;
};

class StoryLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto script = InputScript::Load(kStoryDir + "/solution.txt", error);
    ASSERT_TRUE(script) << error;
    solution = *script;
  }
  // Plays the story level with `script` under `seed` until the level ends (and the helicopter
  // has had time to leave) or the frame limit.
  Played Play(const InputScript& script, uint32_t seed) {
    Played out;
    LogCapture log;
    Session session;
    SessionSetup setup;
    setup.assetsDir = kStoryDir;
    setup.level = 1;
    setup.seed = seed;
    std::string error;
    bool badValue = false;
    if (!session.Start(setup, error, badValue)) {
      ADD_FAILURE() << error;
      return out;
    }
    size_t frame = 0;
    GamePressPlacer placer(session.world());
    auto step = [&] {
      InputFrame f = script.FrameAt(frame++, session.world().screenSize, &placer);
      session.Step(kFrame, f.held, f.position);
    };
    step();  // the level comes to life at the end of the first frame
    GameC* game = GameC::Instance();
    FightZone* arena = FightZone::Instance();
    CharactersManager* books = CharactersManager::Instance();
    CameraController* rig = CameraController::Instance();
    if (!game || !arena || !books || !rig || session.loadFailed()) {
      ADD_FAILURE() << "the story level lacks its managers";
      return out;
    }
    Connection ends = game->OnLevelEnd.Connect([&out](bool playerWin) {
      ++out.levelEnds;
      out.won = playerWin;
    });
    out.enemiesAtStart = arena->Enemies.size();
    Vector3 rigAtWin{0.0f};
    int after = 0;
    while (static_cast<int>(frame) < kFrameLimit && after < static_cast<int>(kAfterTheEnd / kFrame)) {
      step();
      out.fightStarted |= books->isFightStarted();
      out.cameraInFightPose |= rig->isFightNow();
      if (FightUI* hud = FightUI::Instance(); hud && hud->fightUI) out.hudShown |= hud->fightUI->activeInHierarchy();
      out.fighters = std::max(out.fighters, static_cast<int>(books->PlayersInFight().size()));
      for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>())
        if (p->CurrentState() == CharacterState::Climb) out.climbers.insert(p->gameObject()->name);
      if (!out.ended && GameC::IsFinished()) {
        out.ended = true;
        out.frames = static_cast<int>(frame);
        if (Helicopter* h = Helicopter::FinishHelicopter().Get()) out.helicopterAtWin = h->transform().position();
        rigAtWin = rig->transform().position();
      }
      if (out.ended) ++after;
    }
    out.enemiesLeft = arena->Enemies.size();
    out.finished = books->PlayersFinished().size();
    out.cameraStopped = out.ended && !rig->enabled() && rig->transform().position() == rigAtWin;
    if (Helicopter* h = Helicopter::FinishHelicopter().Get()) {
      out.helicopterAtEnd = h->transform().position();
      out.flyMaxOffset = h->flyMaxOffset;
    }
    ends.Disconnect();
    for (const LogLine& line : log.Lines())
      if (line.level == LogLevel::Error && out.errorLines++ == 0) out.firstError = line.text;
    return out;
  }

  // The solution with every press moved by (dx, dy) pixels from where its place shows.
  InputScript Shifted(float dx, float dy) const {
    InputScript s = solution;
    s.offset = {dx, dy};
    return s;
  }

  InputScript solution;
};

TEST_F(StoryLevel, TheRecordedPlayWinsOnEverySeedFromTheGateThroughTheFightToTheHelicopterLeaving) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Played p = Play(solution, seed);
    ASSERT_TRUE(p.ended) << "the level ends within " << kFrameLimit / 60 << " s";
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.levelEnds, 1) << "one end, however many members arrive after the first";
    EXPECT_TRUE(p.fightStarted);
    EXPECT_TRUE(p.cameraInFightPose) << "the camera turns to the arena for the fight";
    EXPECT_TRUE(p.hudShown) << "the fight HUD opens";
    EXPECT_GE(p.fighters, 3) << "the squad fights together";
    EXPECT_GE(p.enemiesAtStart, 2u);
    EXPECT_EQ(p.enemiesLeft, 0u) << "every enemy fell";
    EXPECT_FALSE(p.climbers.empty()) << "the squad climbs the rope";
    EXPECT_GE(p.finished, 1u);
    EXPECT_TRUE(p.cameraStopped) << "the helicopter flies out of a still picture";
    EXPECT_LT(Math::Distance(p.helicopterAtEnd, p.helicopterAtWin + p.flyMaxOffset), 1e-3f) << "the helicopter left";
    EXPECT_GT(Math::Magnitude(p.flyMaxOffset), 5.0f);
    EXPECT_EQ(p.errorLines, 0) << p.firstError;
  }
}

TEST_F(StoryLevel, TheWinNeedsTheHoleWithoutItTheSquadRunsIntoThePoolAndTheLevelIsLost) {
  // The same play with every press but the gate tap left out.
  InputScript gateOnly = solution;
  int kept = 0;
  {
    Session probe;
    SessionSetup setup;
    setup.assetsDir = kStoryDir;
    setup.level = 1;
    std::string error;
    bool badValue = false;
    ASSERT_TRUE(probe.Start(setup, error, badValue)) << error;
    probe.Step(kFrame, false, Vector2(0.0f));
    Camera* camera = probe.world().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Vector2 gate(camera->WorldToScreenPoint(kGateTop));
    for (size_t i = 0; i < gateOnly.frames.size(); ++i) {
      InputFrame& f = gateOnly.frames[i];
      const Vector2 at = gateOnly.FrameAt(i, probe.world().screenSize).position;
      if (f.held && Math::Distance(at, gate) > 60.0f) f.held = false;
      kept += f.held;
    }
  }
  ASSERT_GT(kept, 0) << "the solution taps the gate";
  Played p = Play(gateOnly, 1);
  ASSERT_TRUE(p.ended);
  EXPECT_FALSE(p.won);
  EXPECT_FALSE(p.fightStarted) << "nobody reached the arena";
  EXPECT_EQ(p.finished, 0u);
  EXPECT_EQ(p.enemiesLeft, p.enemiesAtStart);
}

TEST_F(StoryLevel, EveryPressMovedEightPixelsStillOpensTheWayToTheArena) {
  // A level that needs pixel-exact presses is a bad level: the hole still drops the squad into the
  // cave and the gate still opens.
  const std::pair<float, float> shifts[] = {{8, 0}, {-8, 0}, {0, 8}, {0, -8}};
  for (auto [dx, dy] : shifts) {
    SCOPED_TRACE("shift " + std::to_string(int(dx)) + "," + std::to_string(int(dy)));
    Played p = Play(Shifted(dx, dy), 1);
    EXPECT_TRUE(p.fightStarted);
    EXPECT_GE(p.fighters, 3);
  }
}

}  // namespace story_test
