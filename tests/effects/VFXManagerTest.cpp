// The effects manager on the game's own effect prefabs: which template each request copies, the
// pool that holds the copies, and every copy playing out and removing itself.
#include "EffectsTestKit.h"
#include "audio/AudioTestKit.h"
#include "engine/Random.h"

namespace {

using namespace effects_test;
using Request = void (*)(const Vector3&);
using Template = PrefabRef VFXManager::*;

// Sends requests through the manager's static functions and looks at the copies that turn up in
// its pool. A request leads from the static call to one of the manager's template fields, and from
// there to a new child of the pool. So the tests set the templates first, count the copies, make
// the call and count again. Tests that run no frames let copies pile up and read the newest one
// from the end of the list, while PlayOut runs frames and follows a single copy until it is gone.
class VFX : public EffectsScene {};

TEST_F(VFX, EachThemeSpawnsItsOwnDustAndTheFiveLookDifferent) {
  SetGameTemplates();
  const std::vector<std::pair<LevelType, std::string>> themes = {{LevelType::Common, "GroundDustCommon"},
                                                                 {LevelType::Night, "GroundDustNight"},
                                                                 {LevelType::Bank, "GroundDustBank"},
                                                                 {LevelType::Red, "GroundDustRed"},
                                                                 {LevelType::Green, "GroundDustGreen"}};
  std::vector<Color> looks;
  for (const auto& [theme, prefab] : themes) {
    game->levelType = theme;
    // No frame runs in this loop, so the earlier themes' copies are still in the pool and the
    // check has to be relative to this count.
    size_t before = Copies().size();
    VFXManager::OnGroundDestroy({1, 2, -1});
    auto copies = Copies();
    ASSERT_EQ(copies.size(), before + 1) << prefab;
    EXPECT_EQ(copies.back()->name, prefab + "(Clone)");
    auto* dust = copies.back()->GetComponent<ParticleSystem>();
    ASSERT_NE(dust, nullptr) << prefab;
    looks.push_back(dust->startColor);
  }
  // Compares each pair once, ten pairs for five themes. The looks were pushed in theme order, so
  // an index into one list names the theme in the other.
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b)
      EXPECT_GT(Math::Magnitude(Vector3(looks[a]) - Vector3(looks[b])), 0.15f)
          << themes[a].second << " and " << themes[b].second << " must not look alike";
}

TEST_F(VFX, AnEmptyThemeTemplateOrAnUnknownThemeSpawnsNothingAndSaysNothing) {
  SetGameTemplates();
  LogCapture log;
  game->levelType = LevelType::Bank;
  // Only this one field is emptied. A fallback to another theme's dust would show up as a copy.
  vfx->groundBankVFXTemplate = nullptr;
  VFXManager::OnGroundDestroy({0, 0, 0});
  EXPECT_TRUE(Copies().empty()) << "the other themes' dust is set, but not this level's";
  game->levelType = static_cast<LevelType>(7);
  VFXManager::OnGroundDestroy({0, 0, 0});
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(log.Lines().empty());
  // One request with the empty template and one with the unknown theme: both are counted even
  // though neither finds anything to copy.
  EXPECT_EQ(vfx->groundDestroyRequests().count, 2u) << "asked for, though nothing was shown";
}

TEST_F(VFX, EveryRequestCopiesItsTemplateAtThePositionWithNoRotation) {
  SetGameTemplates();
  struct Case {
    const char* name;
    Request request;
    Template field;
    std::string prefab;
  };
  const std::vector<Case> cases = {
      {"OnRun", &VFXManager::OnRun, &VFXManager::runVFXTemplate, "RunPuff"},
      {"OnBoxDestroy", &VFXManager::OnBoxDestroy, &VFXManager::boxDestroyVFXTemplate, "BoxDebris"},
      {"OnGetBonus", &VFXManager::OnGetBonus, &VFXManager::bonusVFXTemplate, "BonusSparkle"},
      {"OnBombDestroy", &VFXManager::OnBombDestroy, &VFXManager::bombVFXTemplate, "BombBlast"},
      {"OnRescuePlayer", &VFXManager::OnRescuePlayer, &VFXManager::rescuePlayerVFXTemplate, "RescueBurst"},
      {"OnWallDestroy", &VFXManager::OnWallDestroy, &VFXManager::wallDestroyVFXTemplate, "BoxDebris"},
  };
  // The pool sits somewhere else and turned: copies keep their world pose, not the pool's.
  vfx->VFXPool().SetPosition({5, -3, 2});
  // With a 40 degree turn on the pool, a copy that took over the pool's rotation would have w =
  // cos(20°), about 0.94, and fail the check below.
  vfx->VFXPool().SetRotation(Math::Euler(0, 40, 0));
  for (const Case& c : cases) {
    const Vector3 at(1.5f, -0.25f, -1);
    size_t before = Copies().size();
    c.request(at);
    auto copies = Copies();
    ASSERT_EQ(copies.size(), before + 1) << c.name;
    EXPECT_EQ(copies.back()->name, c.prefab + "(Clone)") << c.name;
    EXPECT_LT(Math::Magnitude(copies.back()->transform().position() - at), 1e-4f) << c.name;
    Quaternion q = copies.back()->transform().rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when nothing is
    // turned.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f) << c.name << " is turned";
  }
  LogCapture log;
  for (const Case& c : cases) {
    // The member pointer empties just the field this request reads. Box and wall share the
    // BoxDebris prefab but have separate fields, so each is tested by itself.
    vfx->*c.field = nullptr;
    size_t before = Copies().size();
    c.request({0, 0, 0});
    EXPECT_EQ(Copies().size(), before) << c.name << " with no template";
  }
  // Fights draw from a list instead of a single field, so they don't fit the table and are checked
  // separately.
  vfx->fightVFXTemplates.clear();
  size_t before = Copies().size();
  VFXManager::OnFight({0, 0, 0});
  EXPECT_EQ(Copies().size(), before) << "an empty fight list";
  EXPECT_TRUE(log.Lines().empty()) << "an empty template is no error";
  // One rescue request came from the loop with templates and one from the loop without, which
  // makes two. The fight was requested once, with its list already empty.
  EXPECT_EQ(vfx->rescuePlayerRequests().count, 2u);
  EXPECT_EQ(vfx->fightRequests().count, 1u);
}

TEST_F(VFX, TheFirstEffectMakesOneRootPoolAndAGonePoolIsMadeAgain) {
  SetGameTemplates();
  EXPECT_TRUE(Roots("VFXPool").empty()) << "no pool before the first effect";
  VFXManager::OnRun({0, 0, 0});
  VFXManager::OnFight({1, 0, 0});
  VFXManager::OnGroundDestroy({2, 0, 0});
  auto pools = Roots("VFXPool");
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0]->transform().parent(), nullptr);
  EXPECT_EQ(pools[0]->transform().childCount(), 3);
  // Compares addresses: the accessor hands back the pool the requests already made, not a second
  // one.
  EXPECT_EQ(&vfx->VFXPool(), &pools[0]->transform());

  // The three copies are children of the pool and go with it, so the new pool must hold only the
  // box copy.
  world.DestroyImmediate(pools[0]);
  VFXManager::OnBoxDestroy({0, 0, 0});
  pools = Roots("VFXPool");
  ASSERT_EQ(pools.size(), 1u) << "a new pool for the next effect";
  EXPECT_EQ(pools[0]->transform().childCount(), 1);
}

TEST_F(VFX, AFightPicksOneOfItsTemplatesUniformly) {
  vfx->fightVFXTemplates = {Effect("HitSparks"), Effect("HitFlash"), Effect("RunPuff")};
  // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail now and
  // then.
  Random::InitState(5);
  constexpr int kCalls = 3000;
  for (int i = 0; i < kCalls; ++i) VFXManager::OnFight({0, 0, 0});
  std::map<std::string, int> picked;
  for (GameObject* copy : Copies()) ++picked[copy->name];
  ASSERT_EQ(picked.size(), 3u);
  // The expected count is 3000 / 3 = 1000 and the tolerance 1000 / 8 = 125. An even pick has a
  // standard deviation of about 26, so 125 is wide for chance but still catches a lopsided choice.
  for (const auto& [name, n] : picked) EXPECT_NEAR(n, kCalls / 3, kCalls / 3 / 8) << name;
}

// Runs one copy of `prefab` frame by frame until it is gone (at most `limit` seconds); false when
// it outlived the limit. `emitted` says whether anything was shown, `cut` whether the copy went
// while a part of it held particles with more than a frame or two still to live.
bool PlayOut(World& world, const PrefabRef& prefab, float limit, bool& emitted, bool& cut) {
  // Borrows the box slot because any prefab can be played through it. The slot keeps this prefab
  // afterwards.
  VFXManager::Instance()->boxDestroyVFXTemplate = prefab;
  VFXManager::OnBoxDestroy({0, 0, -1});
  // The newest copy is the pool's last child. It is held by a handle because the copy removes
  // itself during a frame, and a raw pointer would then dangle.
  Handle<GameObject> copy = VFXManager::Instance()->VFXPool().gameObject()->children().back().get();
  emitted = cut = false;
  int unfinished = 0;
  for (float t = 0; t < limit; t += kFrame) {
    world.Frame(kFrame);
    if (!copy.IsAlive()) {
      // The copy can no longer be asked, so this uses the count taken after the previous frame,
      // the last one in which it was alive.
      cut = unfinished > 0;
      return true;
    }
    // Starts from zero each frame, so only the latest state counts, while emitted stays true once
    // any particle has been seen.
    unfinished = 0;
    for (ParticleSystem* part : copy->GetComponentsInChildren<ParticleSystem>()) {
      emitted = emitted || part->particleCount() > 0;
      // Adds one for each particle with more than two frames left. A particle closer to its end
      // may go with the copy without counting as cut.
      for (const Particle& p : part->particles()) unfinished += p.lifetime - p.age > 2 * kFrame;
    }
  }
  return false;
}

TEST_F(VFX, EveryEffectPlaysOutInAFewSecondsAndRemovesItselfWhole) {
  const auto names = EffectPrefabNames();
  // Without a lower bound, an empty list of names would let the loop pass without testing
  // anything.
  ASSERT_GE(names.size(), 11u);
  for (const std::string& name : names) {
    bool emitted = false, cut = false;
    EXPECT_TRUE(PlayOut(world, Effect(name), 3.0f, emitted, cut)) << name << " is still there after 3 s";
    EXPECT_TRUE(emitted) << name << " showed nothing";
    EXPECT_FALSE(cut) << name << ": a part was still playing when the copy went";
  }
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(Roots("VFXPool").size(), 1u) << "the pool itself stays for the next effects";
}

TEST_F(VFX, EachRequestPlaysItsSoundWhetherOrNotAManagerShowsIt) {
  SetGameTemplates();
  struct Case {
    const char* name;
    Request request;
    std::vector<SoundId> played;
  };
  const std::vector<Case> cases = {
      {"dug ground", &VFXManager::OnGroundDestroy, {SoundId::DigCrunch}},
      {"a broken box", &VFXManager::OnBoxDestroy, {SoundId::DigCrunch}},
      {"a broken wall", &VFXManager::OnWallDestroy, {SoundId::DigCrunch}},
      {"a pickup", &VFXManager::OnGetBonus, {SoundId::Pop}},
      {"a bomb", &VFXManager::OnBombDestroy, {SoundId::Boom}},
      {"a rescue", &VFXManager::OnRescuePlayer, {SoundId::RescueChime}},
      {"a blow", &VFXManager::OnFight, {SoundId::Blow}},
      {"a running foot", &VFXManager::OnRun, {}},
  };
  // The pass with the manager has to come first, since the other one destroys it for good.
  for (bool withManager : {true, false}) {
    if (!withManager) World::Current().Destroy(vfx->gameObject());
    // The destroy is deferred to the end of a frame, so one must run before the requests are made
    // without a manager.
    Frames(1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withManager ? "" : ", no manager"));
      // A new sink for each case, so that the list it returns holds only the sounds of this one
      // request.
      audio_test::RecordingSink sink;
      c.request({1, 0, 0});
      EXPECT_EQ(sink.Played(), c.played);
    }
  }
}

}  // namespace
