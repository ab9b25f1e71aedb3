#pragma once
// A per-frame record of the primary pointer, to replay a play session (headless or in a window)
// and to record one. Text format, one frame per line:
//
//   # comment
//   screen 1280 720        the screen the positions were taken on (optional, first)
//   1 640 360              held (0 or 1), x, y in pixels from the bottom-left
//   1 640 360 0.0166667    ... and the frame step in seconds that frame ran with
//   30x 0 640 360          the same frame 30 times
//   0 640 360 back         ... with the back key (Escape) pressed that frame
//
// Frames after the last line have the pointer released where it was last. A script holds at most
// kMaxFrames frames (repeats counted) in a file of at most kMaxFileBytes; screens and positions
// are at most a million pixels.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct InputFrame {
  bool held = false;
  Vector2 position{0.0f};
  float deltaTime = -1.0f;  // below 0: the run's own frame step
  bool back = false;        // the back key (Escape, a phone's back button) pressed this frame
};

class InputScript {
 public:
  static constexpr size_t kMaxFrames = 1000000;  // 4.6 hours at 60 frames a second
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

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
