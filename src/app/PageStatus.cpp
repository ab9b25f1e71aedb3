/*
 * Passes calls both ways between the browser page and the running game. The exported functions
 * answer the page from the current World, while Connect, AfterFrame and SafeInsets call functions
 * the page may have put on Module, skipping those it has not. Without Emscripten these three do
 * nothing.
 */
#include "app/PageStatus.h"

#include "app/PageLookup.h"
#include "app/Session.h"
#include "engine/Preferences.h"
#include "engine/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

// The page's side (web/pre.js): a point goes into out[0], out[1]; a text back through
// Module.holewayText. Each answers 1 when the thing is there, 0 when it is not (or no game runs).
extern "C" {
// On 0 `out` is left as it was, so the caller must check the result before reading it.
EMSCRIPTEN_KEEPALIVE int holeway_point_on(const char* path, float u, float v, float* out) {
  if (!World::HasCurrent()) return 0;
  auto at = PageLookup::PointOn(World::Current(), path, Vector2(u, v));
  if (at) out[0] = at->x, out[1] = at->y;
  return at ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int holeway_point_of(float x, float y, float z, float* out) {
  if (!World::HasCurrent()) return 0;
  auto at = PageLookup::PointOf(World::Current(), Vector3(x, y, z));
  if (at) out[0] = at->x, out[1] = at->y;
  return at ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int holeway_text_of(const char* path) {
  if (!World::HasCurrent()) return 0;
  auto text = PageLookup::TextOf(World::Current(), path);
  // UTF8ToString copies into a JavaScript string, which outlives `text`; on 0 holewayText keeps
  // its earlier value.
  if (text) EM_ASM({ Module['holewayText'] = UTF8ToString($0); }, text->c_str());
  return text ? 1 : 0;
}
}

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
  // 0 while the level has not ended, 1 for a win, 2 for an end without one.
  int result = !o.ended ? 0 : (o.won ? 1 : 2);
  EM_ASM({ if (Module['holewayFrame']) Module['holewayFrame']($0, $1, $2); }, static_cast<int>(session.framesRun()),
         session.levelNumber(), result);
}

ScreenInsets PageStatus::SafeInsets() {
  float in[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // HEAPF32 is indexed in 4-byte floats, so the byte address is divided by 4: 4096 becomes index
  // 1024. Without an answer from the page the zeros stay.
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
