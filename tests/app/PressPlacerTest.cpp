// Presses that keep their meaning on any screen: the placer names the block under a press by its
// point on the touch-catcher surface and a press on the interface by its element, and puts both
// back where they show on another screen; a recording made sideways replays upright to the same
// holes, where the same presses kept as pixels dig elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "TestLevelSession.h"
#include "app/GamePressPlacer.h"
#include "app/PageLookup.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ground/TapHallManager.h"

namespace {

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* o = parent->AddChild(GameObject::CreateDetached(name));
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  o->AddComponent<Image>();
  return o;
}

TEST(PressPlacer, APressKeepsItsBlockAndItsButtonFromALandscapeScreenToAPhone) {
  Session session;
  ASSERT_TRUE(harness::StartTestLevel(session, "tests/app/field", 1));
  session.Step(1.0f / 60.0f, false, Vector2(0.0f));  // the level comes to life
  World& world = session.world();
  ASSERT_EQ(world.screenSize, Vector2(1280, 720));
  TapHallManager* digger = TapHallManager::Instance();
  ASSERT_NE(digger, nullptr);

  // A pause button 80 units square near the top-left corner, and siblings that share a name.
  GameObject* buttons = GameObject::Create("Buttons");
  buttons->AddComponent<Canvas>();
  GameObject* pause = Element(buttons, "Pause", {0, 1}, {60, -60}, {80, 80});
  GameObject* stars = buttons->AddChild(GameObject::CreateDetached("Stars"));
  Element(stars, "Star", {0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* second = Element(stars, "Star", {0.5f, 0.5f}, {20, 0}, {10, 10});
  GameObject* odd = Element(buttons, "Next level/2#", {0.5f, 0.5f}, {0, 200}, {10, 10});
  EXPECT_EQ(GamePressPlacer::PathOf(*second), "Buttons/Stars/Star[1]");
  EXPECT_EQ(GamePressPlacer::PathOf(*odd), "Buttons/Next%20level%2F2%23");
  EXPECT_EQ(GamePressPlacer::PathOf(*Element(odd, "", {0.5f, 0.5f}, {0, 0}, {1, 1})), "Buttons/Next%20level%2F2%23/%");

  GamePressPlacer placer(world);
  PressPlace onPause = placer.PlaceUnder({70, 670});  // 10 px right of and above its centre
  EXPECT_EQ(onPause.kind, PressPlace::Kind::Element);
  EXPECT_EQ(onPause.element, "Buttons/Pause");
  EXPECT_NEAR(onPause.onElement.x, 0.625f, 1e-4f);
  EXPECT_NEAR(onPause.onElement.y, 0.625f, 1e-4f);

  const Vector2 onBlock(756, 280);  // the middle block
  PressPlace dug = placer.PlaceUnder(onBlock);
  ASSERT_EQ(dug.kind, PressPlace::Kind::World);
  Vector3 catcher;
  ASSERT_TRUE(digger->TryGetCatcherPoint(onBlock, catcher));
  EXPECT_LT(Math::Distance(dug.world, catcher), 1e-4f) << "the point the dig controller digs at";
  ASSERT_TRUE(placer.ScreenPointOf(dug.world));
  EXPECT_LT(Math::Distance(*placer.ScreenPointOf(dug.world), onBlock), 0.05f);

  // Upright at phone size the same places show elsewhere, and pressing there presses them again.
  world.screenSize = {360, 640};
  auto block = placer.ScreenPointOf(dug.world);
  ASSERT_TRUE(block);
  ASSERT_TRUE(digger->TryGetCatcherPoint(*block, catcher));
  EXPECT_LT(Math::Distance(catcher, dug.world), 1e-3f);
  const Vector2 scaled = onBlock / Vector2(1280, 720) * Vector2(360, 640);
  ASSERT_TRUE(digger->TryGetCatcherPoint(scaled, catcher));
  EXPECT_GT(Math::Distance(catcher, dug.world), 0.5f) << "the pixel scaled to the phone is another spot";

  auto button = placer.ScreenPointOn(onPause.element, onPause.onElement);
  ASSERT_TRUE(button);
  PressPlace again = placer.PlaceUnder(*button);
  EXPECT_EQ(again.element, "Buttons/Pause");
  EXPECT_NEAR(again.onElement.x, onPause.onElement.x, 1e-3f);
  EXPECT_NEAR(again.onElement.y, onPause.onElement.y, 1e-3f);

  // What is not there to press gives no point: the replay keeps the recorded pixel.
  EXPECT_FALSE(placer.ScreenPointOn("Buttons/Gone", {0.5f, 0.5f}));
  pause->SetActive(false);
  EXPECT_FALSE(placer.ScreenPointOn(onPause.element, onPause.onElement));
  Camera* camera = digger->mainCamera.Get();
  ASSERT_NE(camera, nullptr);
  const Transform& eye = camera->transform();
  EXPECT_FALSE(placer.ScreenPointOf(eye.position() - eye.rotation() * Vector3(0, 0, 5)));
}

// The page's questions for its finger-driven tests: a shown element's points and text by its
// path, a world point where the dig camera shows it; nothing for what is not shown.
TEST(PressPlacer, ThePageFindsShownElementsByPathAndReadsTheirText) {
  Session session;
  ASSERT_TRUE(harness::StartTestLevel(session, "tests/app/field", 1));
  session.Step(1.0f / 60.0f, false, Vector2(0.0f));
  World& world = session.world();
  GameObject* ui = GameObject::Create("Page");
  ui->AddComponent<Canvas>();
  GameObject* key = Element(ui, "Key", {0, 0}, {100, 50}, {80, 40});  // 60..140 x 30..70 at 1280 x 720
  GameObject* line = key->AddChild(GameObject::CreateDetached("Line"));
  line->AddComponent<RectTransform>();
  line->AddComponent<Text>()->SetText("Saved as My level");

  auto corner = PageLookup::PointOn(world, "Page/Key", {0, 0}), far = PageLookup::PointOn(world, "Page/Key", {1, 1});
  ASSERT_TRUE(corner && far);
  EXPECT_LT(Math::Distance(*corner, Vector2(60, 30)), 0.01f);
  EXPECT_LT(Math::Distance(*far, Vector2(140, 70)), 0.01f);
  EXPECT_EQ(PageLookup::TextOf(world, "Page/Key/Line"), "Saved as My level");
  EXPECT_FALSE(PageLookup::TextOf(world, "Page/Key")) << "an image holds no text";
  EXPECT_FALSE(PageLookup::TextOf(world, "Key/Line")) << "a path is named from its root";

  Camera* camera = TapHallManager::Instance()->mainCamera.Get();
  ASSERT_NE(camera, nullptr);
  const Vector3 ahead = camera->transform().position() + camera->transform().rotation() * Vector3(0, 0, 10);
  auto shown = PageLookup::PointOf(world, ahead);
  ASSERT_TRUE(shown);
  EXPECT_LT(Math::Distance(*shown, world.screenSize * 0.5f), 0.5f) << "straight ahead of the dig camera is the middle";

  key->SetActive(false);
  EXPECT_FALSE(PageLookup::PointOn(world, "Page/Key", {0.5f, 0.5f}));
  EXPECT_FALSE(PageLookup::TextOf(world, "Page/Key/Line"));
}

TEST(PressPlacer, ARecordingMadeSidewaysDigsTheSameHolesUpright) {
  harness::ScratchDir scratch;
  int runs = 0;
  auto play = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--assets", harness::kDigField, "--level", "1", "--frames", "90",
                                     "--data-dir", scratch / ("data" + std::to_string(runs++))};
    args.insert(args.end(), extra.begin(), extra.end());
    harness::RunResult r = harness::Run(args, "", scratch);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.LastLine(), nullptr, false);
  };
  const std::string rec = scratch / "rec.txt";
  auto recorded = play({"--input", harness::kDigScript, "--record", rec, "--width", "1280", "--height", "720"});

  // Held frames name the point dug; released ones over the ground keep only their pixel.
  std::string error;
  auto script = InputScript::Load(rec, error);
  ASSERT_TRUE(script) << error;
  int held = 0;
  for (const InputFrame& f : script->frames) {
    EXPECT_EQ(f.place.kind, f.held ? PressPlace::Kind::World : PressPlace::Kind::Screen);
    held += f.held;
  }
  EXPECT_EQ(held, 23);

  for (const char* size : {"360x640", "720x1280"}) {
    SCOPED_TRACE(size);
    std::string w(size, std::string(size).find('x')), h(std::string(size).substr(w.size() + 1));
    auto upright = play({"--input", rec, "--width", w, "--height", h});
    EXPECT_EQ(upright["groundTriangles"], recorded["groundTriangles"]);
    auto asPixels = play({"--input", harness::kDigScript, "--width", w, "--height", h});
    EXPECT_NE(asPixels["groundTriangles"], recorded["groundTriangles"]) << "the old pixels dig elsewhere";
  }
}

}  // namespace
