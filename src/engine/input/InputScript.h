#pragma once
// A per-frame record of the primary pointer, to replay a play session (headless or in a window)
// and to record one. A text file, one frame per line (docs/input-scripts.md):
//
//   # comment
//   screen 1280 720        the screen the positions were taken on (optional, before the frames)
//   offset 8 0             every press lands this many pixels right and up of its place (optional)
//   1 640 360              held (0 or 1), x, y in pixels from the bottom-left
//   1 640 360 0.0166667    ... and the frame step in seconds that frame ran with
//   1 640 360 world 0.5 -0.5 -1.01       ... and the world point the press landed on
//   0 1210 680 ui Canvas/Pause 0.5 0.4   ... or the element, and where inside its rectangle
//   30x 0 640 360          the same frame 30 times
//   0 640 360 back         ... with the back key (Escape) pressed that frame
//
// Frames after the last line have the pointer released where it was last. A script holds at most
// kMaxFrames frames (repeats counted) in a file of at most kMaxFileBytes; screens and positions
// are at most a million pixels, world points a million units from the origin.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

// What a frame's press landed on when it was recorded, so a replay on another screen (or under
// another camera) presses the same thing: nothing known (the pixel, scaled to the replay's
// screen), a point in the world, or a point on a user-interface element.
struct PressPlace {
  enum class Kind { Screen, World, Element };
  Kind kind = Kind::Screen;
  Vector3 world{0.0f};      // World: where the pointer's ray met the touch-catcher surface
  std::string element;      // Element: its path of object names from the scene root ("a/b[1]/c")
  Vector2 onElement{0.0f};  // Element: the point in its rectangle, (0, 0) bottom-left to (1, 1)

  bool operator==(const PressPlace& o) const {
    return kind == o.kind && world == o.world && element == o.element && onElement == o.onElement;
  }
};

struct InputFrame {
  bool held = false;
  Vector2 position{0.0f};   // pixels on the screen the frame was taken on
  float deltaTime = -1.0f;  // below 0: the run's own frame step
  bool back = false;        // the back key (Escape, a phone's back button) pressed this frame
  PressPlace place;
};

// What a replay asks of the running game to put a recorded place back on today's screen, and
// what a recording asks to name the place under a pixel.
class PressPlacer {
 public:
  virtual ~PressPlacer() = default;
  // The screen point (pixels) that shows `world` now; none when no camera shows it.
  virtual std::optional<Vector2> ScreenPointOf(const Vector3& world) const = 0;
  // The screen point at `onElement` of the element at `path`; none when it is not up.
  virtual std::optional<Vector2> ScreenPointOn(const std::string& path, const Vector2& onElement) const = 0;
  // What a press at `screenPoint` lands on now.
  virtual PressPlace PlaceUnder(const Vector2& screenPoint) const = 0;
};

class InputScript {
 public:
  static constexpr size_t kMaxFrames = 1000000;  // 4.6 hours at 60 frames a second
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  // A place shown within this many pixels of the recorded pixel is the recorded pixel: replayed
  // on the screen and camera it was taken with, a script presses exactly the pixels it recorded.
  static constexpr float kSamePixel = 0.5f;

  Vector2 screenSize{0.0f};  // zero: positions are used as they are
  Vector2 offset{0.0f};      // pixels of the replay's screen added to every placed position
  std::vector<InputFrame> frames;

  // Reads a script; on failure returns nothing and sets `error` to one line naming the file
  // and line.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& sourceName,
                                          std::string& error);
  // Writes the script; false (and `error`) when the file cannot be written.
  bool Save(const std::string& path, std::string& error) const;
  std::string ToText() const;

  // Frame `index` on a screen of `screen` pixels: its position scaled from the script's screen,
  // or, given a placer, where its recorded place shows now (the scaled pixel when the place is
  // not up); then moved by the offset.
  InputFrame FrameAt(size_t index, const Vector2& screen, const PressPlacer* placer = nullptr) const;
};

// Writes a script as the run goes, one line per frame, each written to the file at once: a run
// that is killed keeps what it played, and a failed write (a full disk) is reported at the frame
// it happens, with the file cut back to its last whole line.
class InputScriptWriter {
 public:
  InputScriptWriter() = default;
  ~InputScriptWriter();
  InputScriptWriter(const InputScriptWriter&) = delete;
  InputScriptWriter& operator=(const InputScriptWriter&) = delete;

  // Creates (or empties) the file and writes the header; false with one line in `error`.
  bool Open(const std::string& path, const Vector2& screenSize, std::string& error);
  // Adds one frame; false once a write failed.
  bool Append(const InputFrame& frame, std::string& error);
  // Closes the file; false when the last write failed.
  bool Close(std::string& error);
  bool isOpen() const { return _fd >= 0; }

 private:
  bool Write(const std::string& text, std::string& error);

  int _fd = -1;        // owned: the file, or -1
  long long _whole = 0;  // bytes of the whole lines written
  std::string _path;   // as errors show it
};
