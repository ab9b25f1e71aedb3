// The squad test levels (tests/squad/data) played headless through a whole session, on the real
// physics and animation with the game's prefabs: the gate tapped open, the squad runs into the
// arena, the fight starts once everyone near has arrived, and is won or lost blow by blow.
#include "SquadTestKit.h"
#include <algorithm>

#include "app/Session.h"
#include "app/TestLevelSession.h"

namespace {

using S = CharacterState;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMaxDToNotFight = 4.0f;  // as make_levels sets it
const Vector3 kGateTap{0.6f, 0.75f, -1};

float DistanceXY(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class SquadLevel : public ::testing::Test {
 protected:
  // One arrival at the arena as the books saw it, heard right after the books handled it.
  struct Arrival {
    double time;
    bool decided;        // the fight start was decided by now
    bool cameraInFight;  // the rig had switched by now
    bool anyoneNear;     // a moving member was still within maxDToNotFight of the arena
    int fightStarts;     // StartFightAction raised so far
  };

  void Open(int level) {
    ASSERT_TRUE(harness::StartTestLevel(session, "tests/squad/data", level));
    Idle(3);
    camera = session.world().FindObjectOfType<Camera>();
    manager = session.world().FindObjectOfType<CharactersManager>();
    arena = session.world().FindObjectOfType<FightZone>();
    rig = session.world().FindObjectOfType<CameraController>();
    game = session.world().FindObjectOfType<GameC>();
    ASSERT_TRUE(camera && manager && arena && rig && game);
    for (PlayerCharacter* p : session.world().FindObjectsOfType<PlayerCharacter>()) squad.emplace_back(p);
    for (auto& e : arena->Enemies) enemies.emplace_back(e);
    listening.Add(game->OnLevelEnd.Connect([this](bool won) { levelEnds.push_back(won); }));
    listening.Add(CharactersManager::StartFightAction().Connect([this] { fightStartTimes.push_back(session.world().time.time); }));
    listening.Add(PlayerCharacter::ReachFightAction().Connect([this](PlayerCharacter*) {
      bool near = false;
      for (auto& p : manager->PlayersCommonList())
        near = near || (p && DistanceXY(p->transform().position(), arena->transform().position()) < kMaxDToNotFight);
      arrivals.push_back({session.world().time.time, manager->isFightStarted(), rig->isFightNow(), near,
                          int(fightStartTimes.size())});
    }));
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(false, Vector3(0.0f));
  }
  void Frame(bool held, const Vector3& point) {
    session.Step(kFrame, held, held ? Vector2(camera->WorldToScreenPoint(point)) : Vector2(0.0f));
  }
  template <class F>
  bool PlayUntil(F done, float seconds) {
    for (int i = 0; i < int(seconds / kFrame) && !done(); ++i) Idle(1);
    return done();
  }
  int Living(const std::vector<Handle<EnemyCharacter>>& list) const {
    int n = 0;
    for (auto& e : list) n += e && !e->IsDead();
    return n;
  }

  LogCapture log;
  Session session;
  Camera* camera = nullptr;
  CharactersManager* manager = nullptr;
  FightZone* arena = nullptr;
  CameraController* rig = nullptr;
  GameC* game = nullptr;
  std::vector<Handle<PlayerCharacter>> squad;
  std::vector<Handle<EnemyCharacter>> enemies;
  std::vector<Arrival> arrivals;
  std::vector<double> fightStartTimes;
  std::vector<bool> levelEnds;
  Connections listening;  // the fixture's handlers, ended with it
};

TEST_F(SquadLevel, TheFightWaitsForEveryoneNearTakesInLateArrivalsAndTheWonArenaSendsTheSquadOn) {
  Open(1);  // levels/arena.json
  ASSERT_EQ(squad.size(), 4u);
  ASSERT_EQ(enemies.size(), 2u);
  for (int i = 0; i < 2; ++i) Frame(true, kGateTap);
  ASSERT_TRUE(PlayUntil([&] { return arrivals.size() == squad.size(); }, 20.0f)) << arrivals.size() << " arrived";

  // Until the decision every arrival found someone near still on the way; the deciding one found
  // nobody, and the camera switched in that same moment.
  size_t decidedAt = arrivals.size();
  for (size_t i = 0; i < arrivals.size() && decidedAt == arrivals.size(); ++i)
    if (arrivals[i].decided) decidedAt = i;
  ASSERT_LT(decidedAt, arrivals.size());
  EXPECT_GE(decidedAt, 1u) << "the second member was near the arena when the first arrived";
  for (size_t i = 0; i < decidedAt; ++i) {
    EXPECT_TRUE(arrivals[i].anyoneNear) << i;
    EXPECT_FALSE(arrivals[i].cameraInFight) << i;
  }
  EXPECT_FALSE(arrivals[decidedAt].anyoneNear);
  EXPECT_TRUE(arrivals[decidedAt].cameraInFight);
  EXPECT_EQ(arrivals[decidedAt].fightStarts, 0);
  ASSERT_FALSE(fightStartTimes.empty());
  EXPECT_NEAR(fightStartTimes[0] - arrivals[decidedAt].time, 0.2, kFrame + 1e-4);
  // Whoever came later was put into the running fight at once.
  ASSERT_LT(decidedAt + 1, arrivals.size()) << "the last two were too far behind to be waited for";
  for (size_t i = decidedAt + 1; i < arrivals.size(); ++i)
    EXPECT_NE(std::find(fightStartTimes.begin(), fightStartTimes.end(), arrivals[i].time), fightStartTimes.end())
        << "announced on arrival " << i;

  ASSERT_TRUE(PlayUntil([&] { return Living(enemies) == 0; }, 30.0f)) << Living(enemies) << " enemies still stand";
  EXPECT_FALSE(arena->isFightNow());
  EXPECT_TRUE(manager->PlayersInFight().empty());
  std::vector<Handle<PlayerCharacter>> fighters;
  for (auto& p : squad)
    if (p && !p->IsDead()) fighters.push_back(p);
  ASSERT_FALSE(fighters.empty());
  EXPECT_EQ(manager->PlayersCommonList().size(), fighters.size()) << "every survivor is moving again";
  for (auto& p : fighters) EXPECT_NEAR(p->transform().localEulerAngles().y, 90.0f, 0.01f) << "faces +x";
  std::vector<float> x0;
  for (auto& p : fighters) x0.push_back(p->transform().position().x);
  Idle(int(0.3f / kFrame) + 1);
  for (auto& p : fighters) EXPECT_EQ(p->CurrentState(), S::Run) << p->gameObject()->name;
  Idle(30);
  EXPECT_FALSE(rig->isFightNow()) << "the camera follows again";
  for (size_t k = 0; k < fighters.size(); ++k)
    EXPECT_GT(fighters[k]->transform().position().x, x0[k] + 0.5f) << fighters[k]->gameObject()->name << " runs on";
  EXPECT_TRUE(levelEnds.empty()) << "the level goes on to its finish";
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SquadLevel, ALostArenaMakesEveryEnemyDanceTheSameDanceAndLosesTheLevel) {
  Open(2);  // levels/lost.json
  ASSERT_EQ(squad.size(), 1u);
  ASSERT_EQ(enemies.size(), 3u);
  for (int i = 0; i < 2; ++i) Frame(true, kGateTap);
  ASSERT_TRUE(PlayUntil([&] { return !fightStartTimes.empty(); }, 20.0f));
  ASSERT_TRUE(PlayUntil([&] { return squad[0]->IsDead(); }, 30.0f)) << "three tough enemies beat one";
  EXPECT_TRUE(arena->isLost());
  Idle(30);
  int variant = -1;
  for (auto& e : enemies) {
    ASSERT_TRUE(e);
    EXPECT_EQ(e->CurrentState(), S::Dance) << e->gameObject()->name;
    if (variant < 0) variant = e->animator->GetInteger("Variant");
    EXPECT_EQ(e->animator->GetInteger("Variant"), variant) << "one dance for all";
  }
  EXPECT_TRUE(game->isFinished());
  ASSERT_FALSE(levelEnds.empty());
  EXPECT_FALSE(levelEnds[0]) << "lost";
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
