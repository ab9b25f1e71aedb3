#pragma once
// A per-frame record of the primary pointer, to replay a play session (headless or in a window)
// and to record one. Text format, one frame per line:
//
//   # comment
//   screen 1280 720        the screen the positions were taken on (optional, first)
//   1 640 360              held (0 or 1), x, y in pixels from the bottom-left
//   1 640 360 0.0166667    ... and the frame step in seconds that frame ran with
//   30x 0 640 360          the same frame 30 times
//
// Frames after the last line have the pointer released where it was last.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct InputFrame {
  bool held = false;
  Vector2 position{0.0f};
  float deltaTime = -1.0f;  // below 0: the run's own frame step
};

class InputScript {
 public:
  Vector2 screenSize{0.0f};  // zero: positions are used as they are
  std::vector<InputFrame> frames;

  // Reads a script; on failure returns nothing and sets `error` to one line naming the file
  // and line.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& sourceName,
                                          std::string& error);
  // Writes the script; false (and `error`) when the file cannot be written.
  bool Save(const std::string& path, std::string& error) const;
  std::string ToText() const;

  // Frame `index`, with positions scaled from the script's screen to `screen`.
  InputFrame FrameAt(size_t index, const Vector2& screen) const;
};
