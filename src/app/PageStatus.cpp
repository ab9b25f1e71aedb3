#include "app/PageStatus.h"

#include "app/Session.h"
#include "engine/Preferences.h"
#include "engine/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

void PageStatus::Connect() {
  Preferences::SetWrittenHook([] { EM_ASM({ if (Module['holewaySync']) Module['holewaySync'](); }); });
}

namespace {
// The scene the page was last told about, for the running World.
struct PageShown {
  std::string scene;
};
}  // namespace

void PageStatus::AfterFrame(const Session& session) {
  std::string& lastScene = WorldContext<PageShown>().scene;
  if (session.sceneName() != lastScene) {
    lastScene = session.sceneName();
    EM_ASM({ if (Module['holewayScene']) Module['holewayScene'](UTF8ToString($0)); }, lastScene.c_str());
  }
  LevelOutcome o = session.outcome();
  int result = !o.ended ? 0 : (o.won ? 1 : 2);
  EM_ASM({ if (Module['holewayFrame']) Module['holewayFrame']($0, $1, $2); }, static_cast<int>(session.framesRun()),
         session.levelNumber(), result);
}

ScreenInsets PageStatus::SafeInsets() {
  float in[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  EM_ASM({
    var s = Module['holewaySafeInsets'] ? Module['holewaySafeInsets']() : null;
    if (!s) return;
    var at = $0 >> 2;
    HEAPF32[at] = s.left; HEAPF32[at + 1] = s.top; HEAPF32[at + 2] = s.right; HEAPF32[at + 3] = s.bottom;
  }, in);
  return {in[0], in[1], in[2], in[3]};
}
#else
void PageStatus::Connect() {}
void PageStatus::AfterFrame(const Session&) {}
ScreenInsets PageStatus::SafeInsets() { return {}; }
#endif
