// The campaign's views as a player sees them, drawn in a window on a private Xvfb at an upright
// phone's 360 x 640 and at 1280 x 720, from the recorded solutions: each of levels 1, 6, 16, 26
// and 30 as it opens, in the run, in the fight where it has one, and as the squad boards the
// helicopter. HOLEWAY_PICTURE_DIR=docs/phone keeps them (docs/phone/level<N>-<moment>-<size>.png)
// to look at; otherwise they go to a scratch folder and only their drawing is checked.
#include <cstdlib>
#include <memory>
#include <set>

#include <stb/stb_image.h>  // its implementation comes with the renderer's texture cache

#include "camera/PhoneRunKit.h"
#include "core/OptionalManager.h"
#include "engine/gl/Renderer.h"
#include "engine/window/Window.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"
#include "squad/PlayerActivator.h"

namespace {

using namespace phonerun;

struct Shot {
  int level;
  Vector2 size;
};
void PrintTo(const Shot& s, std::ostream* os) { *os << "level " << s.level << " at " << s.size.x << "x" << s.size.y; }

// The number of distinct colours in a picture, up to `enough`: a blank or broken frame has few.
size_t Colours(const std::string& path, size_t enough = 200) {
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!p) return 0;
  std::set<int> seen;
  for (int i = 0; i < w * h && seen.size() < enough; ++i) seen.insert(p[i * 3] << 16 | p[i * 3 + 1] << 8 | p[i * 3 + 2]);
  stbi_image_free(p);
  return seen.size();
}

class PhonePicture : public ::testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    std::string error;
    if (!display.Start(error, 1400, 1400)) GTEST_SKIP() << error;
    setenv("DISPLAY", display.display().c_str(), 1);
    const Shot& s = GetParam();
    ASSERT_TRUE(window.Open("Phone", static_cast<int>(s.size.x), static_cast<int>(s.size.y), false, error)) << error;
    ASSERT_TRUE(renderer.Init(Assets(), error)) << error;
    const char* dir = std::getenv("HOLEWAY_PICTURE_DIR");
    pictures = dir && *dir ? std::string(dir) : scratch.path.string();
  }

  // Draws the frame as level<N>-<moment>-<W>x<H>.png and checks something was drawn.
  void Shoot(PhoneRun& run, const std::string& moment) {
    const Vector2 size = window.drawableSize();
    run.session().world().screenSize = size;
    renderer.Render(run.session().world(), size);
    const Shot& s = GetParam();
    std::string path = pictures + "/level" + std::to_string(s.level) + "-" + moment + "-" +
                       std::to_string(static_cast<int>(s.size.x)) + "x" + std::to_string(static_cast<int>(s.size.y)) + ".png";
    std::string error;
    ASSERT_TRUE(renderer.CapturePNG(path, size, error)) << error;
    window.Swap();
    EXPECT_GE(Colours(path), 200u) << path << " looks blank";
    ++shots;
  }

  harness::VirtualDisplay display;
  harness::ScratchDir scratch;
  Window window;
  Renderer renderer;
  std::string pictures;
  int shots = 0;
};

TEST_P(PhonePicture, StartRunFightAndFinish) {
  PhoneRun run(window.drawableSize());
  ASSERT_TRUE(run.Start(GetParam().level));
  auto books = [] { return OptionalManager<CharactersManager>(); };
  auto after = [&](const std::function<bool()>& moment, int frames) {
    if (!run.StepUntil(moment)) return false;
    for (int i = 0; i < frames && !run.session().outcome().ended; ++i) run.Step();
    return true;
  };
  ASSERT_TRUE(after([&] { return run.session().framesRun() >= 8; }, 0));
  Shoot(run, "start");
  auto released = [&] {
    auto gates = run.session().world().FindObjectsOfType<PlayerActivator>();
    return !gates.empty() && gates[0]->isOpened();
  };
  ASSERT_TRUE(after(released, 100)) << "the gate never opened";
  Shoot(run, "run");
  if (OptionalManager<FightZone>()) {
    ASSERT_TRUE(after([&] { return books() && books()->isFightStarted(); }, 90)) << "no fight";
    Shoot(run, "fight");
  }
  ASSERT_TRUE(after([&] { return books() && !books()->PlayersFinished().empty(); }, 40)) << "nobody reached the finish";
  Shoot(run, "finish");
  EXPECT_GE(shots, 3);
}

std::vector<Shot> Shots() {
  std::vector<Shot> shots;
  for (int level : {1, 6, 16, 26, 30})
    for (Vector2 size : {Vector2(360, 640), Vector2(1280, 720)}) shots.push_back({level, size});
  return shots;
}

INSTANTIATE_TEST_SUITE_P(Campaign, PhonePicture, ::testing::ValuesIn(Shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return "Level" + std::to_string(info.param.level) + "At" +
                                  std::to_string(static_cast<int>(info.param.size.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.size.y));
                         });

}  // namespace
