#pragma once
// A campaign level played in-process on a phone's screen from its recorded solution: each press
// is the point of the level the script names ("world X Y Z"), pressed through the phone's own
// view of its frame, as a replay does. A run may leave out the presses on things there to be
// tapped, or add taps of its own, to play as a player on that screen would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "app/Session.h"
#include "camera/CameraController.h"
#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UILayout.h"
#include "level/TapHint.h"
#include "ui/HudBand.h"

namespace phonerun {

inline constexpr float kFrameStep = 1.0f / 60.0f;

inline std::string Assets() { return std::string(HOLEWAY_SOURCE_DIR) + "/assets"; }
inline std::string SolutionOf(int level) { return Assets() + "/solutions/" + std::to_string(level) + ".txt"; }

// One frame of a solution: its step, and where a held pointer pressed the level.
struct Press {
  float step = kFrameStep;
  bool held = false;
  Vector3 point{0.0f};  // on the touch catcher
};

// Whether a press at `point` is over a pickup there to be tapped, in the current World.
inline bool OverTappable(const Vector3& point) {
  for (TapHint* hint : World::Current().FindObjectsOfType<TapHint>()) {
    Vector3 d = hint->transform().position() - point;
    d.z = 0.0f;
    if (hint->Waiting() && Math::Magnitude(d) < 0.8f) return true;
  }
  return false;
}

inline ::testing::AssertionResult StartLevel(Session& session, int level, const Vector2& screen) {
  SessionSetup setup;
  setup.assetsDir = Assets();
  setup.level = level;
  setup.screenSize = screen;
  std::string error;
  bool badValue = false;
  if (!session.Start(setup, error, badValue)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// Level `level`'s solution as presses on the level, up to its last press.
inline std::vector<Press> SolutionPresses(int level) {
  std::string error;
  std::optional<InputScript> script = InputScript::Load(SolutionOf(level), error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  std::vector<Press> presses;
  for (const InputFrame& f : script->frames) {
    Press p;
    if (f.deltaTime > 0.0f) p.step = f.deltaTime;
    p.held = f.held && f.place.kind == PressPlace::Kind::World;
    p.point = f.place.world;
    presses.push_back(p);
  }
  while (!presses.empty() && !presses.back().held) presses.pop_back();
  return presses;
}

// A run of a campaign level on a screen of `screen` pixels, with fresh progress.
class PhoneRun {
 public:
  // With `leaveTappables` the presses on things there to be tapped are left out: the player on
  // this screen taps them when they come into view, not where the landscape showed them.
  explicit PhoneRun(const Vector2& screen, bool leaveTappables = false)
      : _screen(screen), _leaveTappables(leaveTappables) {
    Preferences::SetDataDir(_scratch.path.string());
  }
  ~PhoneRun() { Preferences::SetDataDir(""); }

  ::testing::AssertionResult Start(int level) {
    _presses = SolutionPresses(level);
    _session = std::make_unique<Session>();
    return StartLevel(*_session, level, _screen);
  }
  // Presses `point` (on the face plane, z = -1) through this screen's view for the next two
  // frames, in place of the solution's: a player tapping what they see.
  void TapAt(const Vector3& point) { _taps.assign(2, Press{kFrameStep, true, point}); }
  // One frame: the solution's next press through this screen's view, or the pointer up.
  void Step() {
    const size_t i = static_cast<size_t>(_session->framesRun());
    Press p = i < _presses.size() ? _presses[i] : Press{};
    if (_leaveTappables && p.held && OverTappable(p.point)) p.held = false;
    if (!_taps.empty()) {
      p = _taps.back();
      _taps.pop_back();
    }
    Vector2 at(0.0f);
    if (p.held) {
      if (Camera* cam = Camera::main()) at = Vector2(cam->WorldToScreenPoint(p.point));
      _pressedAt.push_back(at);
    }
    _session->Step(p.step, p.held, at);
  }
  // Frames until `done` holds or the level ends or `limit` frames pass; whether `done` held.
  bool StepUntil(const std::function<bool()>& done, int limit = 4000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (_session->outcome().ended) return false;
      Step();
    }
    return done();
  }
  Session& session() { return *_session; }
  const std::vector<Vector2>& pressedAt() const { return _pressedAt; }
  const Vector2& screen() const { return _screen; }

 private:
  std::unique_ptr<Session> _session;
  harness::ScratchDir _scratch;
  Vector2 _screen;
  bool _leaveTappables;
  std::vector<Press> _presses;
  std::vector<Press> _taps;  // pressed before the solution's, last first
  std::vector<Vector2> _pressedAt;  // the screen points pressed, in order
};

// A box on the screen, pixels from the bottom-left.
struct ScreenBox {
  Vector2 lo{1e9f}, hi{-1e9f};
  void Add(const Vector3& p) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  float height() const { return hi.y - lo.y; }
};

// A standing figure's box as the main camera draws it: its capsule, 1.1 tall, 0.5 wide.
inline ScreenBox FigureBox(const CharacterBase& c) {
  ScreenBox box;
  Camera* cam = Camera::main();
  if (!cam) return box;
  const Vector3 feet = c.transform().position();
  for (float x : {-0.25f, 0.25f})
    for (float y : {0.0f, 1.1f}) box.Add(cam->WorldToScreenPoint(feet + Vector3(x, y, 0.0f)));
  return box;
}

// The screen rows the HUD's bands cover right now: below `top` and above `bottom` is free.
struct HudRows {
  float top = 0.0f, bottom = 0.0f;
};
inline HudRows HudNow(const World& world, const Vector2& screen) {
  HudRows rows{screen.y, 0.0f};
  for (HudBand* band : world.FindObjectsOfType<HudBand>()) {
    if (!band->isActiveAndEnabled()) continue;
    UIRect r;
    if (!ScreenRectOf(*band->gameObject(), screen, r)) continue;
    if (band->atTop)
      rows.top = std::min(rows.top, r.min.y);
    else
      rows.bottom = std::max(rows.bottom, r.max.y);
  }
  return rows;
}

// Whether `box` lies on the screen and clear of the HUD's bands.
inline bool InViewAndClear(const ScreenBox& box, const Vector2& screen, const HudRows& hud) {
  return box.lo.x >= 0.0f && box.hi.x <= screen.x && box.lo.y >= hud.bottom && box.hi.y <= hud.top;
}

}  // namespace phonerun
