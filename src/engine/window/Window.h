#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy; in the
// browser an OpenGL ES 3.0 one, which is WebGL 2), resizable, high-DPI aware, vsync on. Turns
// mouse and touch events into the primary pointer, keyboard text into UI text input, and hosts
// the Dear ImGui developer panels.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/input/PointerTracker.h"
#include "engine/ui/EventSystem.h"

struct WindowEvents {
  bool quit = false;              // the close button, or Ctrl+Q
  bool back = false;              // Escape, or a phone's back key
  std::vector<std::string> text;  // typed text, UTF-8
  std::vector<UIKey> keys;
  bool toggleDevPanels = false;   // F1 or the key left of 1
  float wheel = 0.0f;             // mouse wheel steps (up: positive)
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Whether a display can be opened here; false with the reason.
  static bool DisplayAvailable(std::string& why);

  // Opens the window and its GL context. False with a one-line `error`.
  bool Open(const std::string& title, int width, int height, bool vsync, std::string& error);
  // Drains the OS events: pointer into `pointer` (drawable pixels, bottom-left origin), keys and
  // text into `events`. With `panelsWantPointer`, the developer panels keep the mouse.
  void PollEvents(PrimaryPointer& pointer, WindowEvents& events);
  // The framebuffer size in pixels (larger than the window size on high-DPI screens).
  Vector2 drawableSize() const;
  // Starts a developer-panel frame; call before ImGui widgets, then EndImGuiFrame.
  void BeginImGuiFrame();
  void Swap();
  bool imguiWantsPointer() const;
  // The refresh rate of the display the window is on, 60 when the display does not say.
  int refreshRate() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Sleeps so frames come no faster than a target rate. Vsync may be off or unavailable (as under
// a virtual display) or the swap may return at once; a frame already within a millisecond of
// its time is not held back, so a working vsync at the same rate sets the pace alone.
class FramePacer {
 public:
  // Waits out the rest of this frame's time at `fps` (no wait for fps <= 0); returns the
  // seconds since the previous call.
  double Wait(int fps);
  // The rate a window run paces to: the game's target frame rate, or the display's refresh rate
  // when the game asks for as fast as the display allows (target <= 0).
  static int RateFor(int targetFrameRate, int refreshRate);

 private:
  double _last = -1.0;
};
