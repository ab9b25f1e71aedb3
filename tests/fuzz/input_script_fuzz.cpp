// Input scripts as anything may write them: parsing never crashes, hangs or asks for more than a
// script may hold; a refusal is one line naming the source; a script that parses writes back
// as text that parses to the same frames (and places).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputScript.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameFrame(const InputFrame& a, const InputFrame& b) {
  return a.held == b.held && a.position == b.position && a.back == b.back && a.place == b.place &&
         (a.deltaTime == b.deltaTime || (a.deltaTime <= 0 && b.deltaTime <= 0));
}

// Shows every world point and element somewhere, as far out as a camera may put them.
class FarPlacer : public PressPlacer {
 public:
  std::optional<Vector2> ScreenPointOf(const Vector3& w) const override { return Vector2(w.x, w.y) * 0.999f; }
  std::optional<Vector2> ScreenPointOn(const std::string&, const Vector2& on) const override { return on * 1e6f; }
  PressPlace PlaceUnder(const Vector2&) const override { return {}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = InputScript::Parse(text, "fuzz.txt", error);
  if (!script) {
    Require(error.rfind("fuzz.txt:", 0) == 0);
    for (char c : error) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    Require(error.size() < 400);
    return 0;
  }
  Require(script->frames.size() <= InputScript::kMaxFrames);
  auto back = InputScript::Parse(script->ToText(), "back.txt", error);
  Require(back.has_value());
  Require(back->frames.size() == script->frames.size());
  Require(back->screenSize == script->screenSize);
  Require(back->offset == script->offset);
  for (size_t i = 0; i < script->frames.size(); ++i) Require(SameFrame(back->frames[i], script->frames[i]));
  // Replaying past the end and onto another screen stays finite, placed or not.
  FarPlacer placer;
  for (size_t i : {size_t{0}, script->frames.size() / 2, script->frames.size(), script->frames.size() + 5}) {
    for (const PressPlacer* p : {static_cast<const PressPlacer*>(nullptr), static_cast<const PressPlacer*>(&placer)}) {
      InputFrame f = script->FrameAt(i, {1280, 720}, p);
      Require(std::isfinite(f.position.x) && std::isfinite(f.position.y));
    }
  }
  return 0;
}
