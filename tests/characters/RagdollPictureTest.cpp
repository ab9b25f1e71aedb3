// The figures as a player sees them at phone size (360 x 640 under Xvfb): a squad member and an
// enemy standing on the ground, then both collapsed. The pictures go to HOLEWAY_PICTURE_DIR when
// it is set (to look at them), else to a scratch folder.
#include <cstdlib>

#include <stb/stb_image.h>  // its implementation comes with the renderer's image reader

#include "CharactersTestKit.h"
#include "app/Harness.h"
#include "engine/Camera.h"
#include "engine/gl/Renderer.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/SkyBackground.h"
#include "engine/window/Window.h"

using namespace ragdoll_test;

namespace {
constexpr int kWidth = 360, kHeight = 640;

// The rows (from the top) where pixels of a colour class appear, and how many there are.
struct Found {
  int count = 0, top = kHeight, bottom = -1;
};

template <class Test>
Found Scan(const std::string& path, Test test) {
  Found f;
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!p) return f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* c = p + (static_cast<size_t>(y) * w + x) * 3;
      if (!test(c[0], c[1], c[2])) continue;
      ++f.count;
      f.top = std::min(f.top, y);
      f.bottom = std::max(f.bottom, y);
    }
  stbi_image_free(p);
  return f;
}

bool SquadWhite(int r, int g, int b) { return r > 150 && g > 150 && b > 150 && std::abs(r - b) < 30 && std::abs(r - g) < 30; }
bool EnemyRed(int r, int g, int b) { return r > 70 && r > 2 * g + 20 && r > 2 * b + 20; }

class RagdollPictureTest : public PrefabScene {
 protected:
  void SetUp() override {
    PrefabScene::SetUp();
    std::string error;
    if (!display.Start(error)) GTEST_SKIP() << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    ASSERT_TRUE(window.Open("Ragdoll", kWidth, kHeight, false, error)) << error;
    ASSERT_TRUE(renderer.Init(std::string(HOLEWAY_SOURCE_DIR) + "/assets", error)) << error;
    const char* dir = std::getenv("HOLEWAY_PICTURE_DIR");
    pictures = dir && *dir ? std::string(dir) : scratch.path.string();
  }

  // The level's look: its camera, sky and a sandy block whose top is at y = 0. An upright screen
  // shows the landscape's width, which makes figures a third as tall as a level's camera 11 units
  // away would in landscape; the camera stands that much nearer, so the poses are judged at the
  // size a landscape player sees them.
  void Stage() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 1.3f, -3.5f});
    cam->transform().SetRotation(Math::Euler(8, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    GameObject* sky = GameObject::Create("Sky");
    auto* background = sky->AddComponent<SkyBackground>();
    background->topColor = {0.36f, 0.62f, 0.93f, 1};
    background->bottomColor = {0.86f, 0.93f, 0.99f, 1};
    GameObject* ground = BoxGround();
    ground->transform().SetLocalScale({20, 2, 2});
    ground->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    ground->AddComponent<PrimitiveShape>();  // a unit box, scaled
    auto* look = ground->AddComponent<MeshRenderer>();
    look->shading = "ground";
    look->color = {0.8f, 0.62f, 0.4f, 1};
    look->stripColor = {0.38f, 0.66f, 0.24f, 1};
    look->stripWidth = 0.25f;
    BlobShadow::SetGroundProbe([](const Vector3& from, float maxDistance, Vector3& hit) {
      RaycastHit h;
      if (!Physics::Raycast(from + Vector3(0, 0.05f, 0), Math::Down, h, maxDistance)) return false;
      hit = h.point;
      return true;
    });
  }

  std::string Shoot(const std::string& name) {
    world.screenSize = window.drawableSize();
    renderer.Render(world, window.drawableSize());
    std::string path = pictures + "/" + name;
    std::string error;
    EXPECT_TRUE(renderer.CapturePNG(path, window.drawableSize(), error)) << error;
    window.Swap();
    return path;
  }

  harness::VirtualDisplay display;
  harness::ScratchDir scratch;
  Window window;
  Renderer renderer;
  std::string pictures;
};

TEST_F(RagdollPictureTest, FiguresReadStandingAndCollapsedAtPhoneSize) {
  Stage();
  PrefabFigure player = Spawn("PlayerCharacter", {-0.8f, 0.02f, 0});
  ASSERT_TRUE(player.root && player.ragdoll);
  player.root->transform().SetRotation(Math::Euler(0, 90, 0));  // running along +x
  // The hair the character picked (a random one) is replaced by the cap, in blond.
  for (const char* name : {"Hair1", "Hair2", "Hair3"}) FindBelow(player.root, name)->SetActive(false);
  GameObject* hair = FindBelow(player.root, "Hair1");
  hair->SetActive(true);
  hair->GetComponent<MeshRenderer>()->color = {0.96f, 0.78f, 0.28f, 1};
  PrefabFigure enemy = Spawn("EnemyCharacter", {0.8f, 0.02f, 0});
  ASSERT_TRUE(enemy.root && enemy.ragdoll);
  enemy.root->transform().SetRotation(Math::Euler(0, -90, 0));  // facing the squad
  Steps(30);

  std::string standing = Shoot("ragdoll-standing.png");
  Found white = Scan(standing, SquadWhite), red = Scan(standing, EnemyRed);
  // About 70 pixels tall at this size, a few pixels thick.
  EXPECT_GT(white.count, 300) << "the squad member shows";
  EXPECT_GT(red.count, 300) << "the enemy shows";
  EXPECT_GT(white.bottom - white.top, 55) << "standing: head to feet";

  player.ragdoll->SetRagdoll(true);
  enemy.ragdoll->SetRagdoll(true);
  Steps(200);
  std::string collapsed = Shoot("ragdoll-collapsed.png");
  Found whiteDown = Scan(collapsed, SquadWhite), redDown = Scan(collapsed, EnemyRed);
  EXPECT_GT(whiteDown.count, 200) << "still one visible figure";
  EXPECT_GT(redDown.count, 200);
  EXPECT_GT(whiteDown.top, white.top + 25) << "lying down: its highest pixel is well below the standing head";
  EXPECT_LT(whiteDown.bottom - whiteDown.top, 40);
  // (limbs that fall toward the near camera draw a few pixels lower than the standing feet)
  EXPECT_LE(whiteDown.bottom, white.bottom + 8) << "not under the ground";
}

TEST_F(RagdollPictureTest, AFightReadsAtPhoneSizeFromTheFirstBlowToTheFallenLoser) {
  Stage();
  GameObject::Create("VFX")->AddComponent<VFXManager>();
  Duel duel = StartDuel(1.2f);
  PlayerCharacter* hero = duel.hero;
  EnemyCharacter* foe = duel.foe;
  int hits = 0;
  Connection onHeroHealthChanged = hero->HealthChanged.Connect([&] { ++hits; });
  Connection onFoeHealthChanged = foe->HealthChanged.Connect([&] { ++hits; });
  for (int i = 0; i < 500 && hits == 0; ++i) Steps(1);
  ASSERT_GT(hits, 0) << "the fight clips land blows";
  Steps(8);  // just after the first blow, mid-swing
  std::string fighting = Shoot("characters-fighting.png");
  Found white = Scan(fighting, SquadWhite), red = Scan(fighting, EnemyRed);
  EXPECT_GT(white.count, 300) << "the squad member shows";
  EXPECT_GT(red.count, 300) << "the enemy shows";
  EXPECT_GT(white.bottom - white.top, 45) << "both stand while they fight";
  EXPECT_GT(red.bottom - red.top, 45);

  for (int i = 0; i < 1500 && !hero->IsDead() && !foe->IsDead(); ++i) Steps(1);
  ASSERT_TRUE(hero->IsDead() != foe->IsDead());
  Steps(250);
  std::string after = Shoot("characters-fight-won.png");
  Found loser = Scan(after, hero->IsDead() ? SquadWhite : EnemyRed);
  Found winner = Scan(after, hero->IsDead() ? EnemyRed : SquadWhite);
  EXPECT_GT(loser.count, 200) << "the loser lies as one visible figure";
  EXPECT_LT(loser.bottom - loser.top, 40) << "lying down";
  EXPECT_GT(winner.bottom - winner.top, 45) << "the winner still stands";
}

}  // namespace
