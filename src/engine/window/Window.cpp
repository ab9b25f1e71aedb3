/*
 * Opens an SDL window with a GL context and Dear ImGui on top, and turns SDL's event queue into
 * pointer calls and per-frame event flags. One Impl holds the SDL handles, so whatever Open
 * managed to create is released with the Window. Open has to succeed before polling, swapping or
 * starting an ImGui frame. Mouse and touch positions both pass through Impl, which converts them
 * to drawable pixels with y upwards. The pacer at the end is independent of the window and keeps
 * just the time of its previous call.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <chrono>
#include <thread>

#include "engine/gl/GL.h"

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool imgui = false;
  bool sdlInit = false;
  // Open can return halfway, so each part is tested before release. The order is the reverse of
  // creation: the ImGui backend uses the window and context, and the context belongs to the
  // window.
  ~Impl() {
    if (imgui) {
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Scales window coordinates to drawable pixels and flips y. With an 800x600 window over a
  // 1600x1200 drawable, (100, 50) becomes (200, 1100). The max keeps a zero-sized window from
  // dividing by zero.
  Vector2 WindowToDrawable(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = static_cast<float>(dw) / std::max(ww, 1), sy = static_cast<float>(dh) / std::max(wh, 1);
    return {x * sx, static_cast<float>(dh) - y * sy};
  }
  // SDL gives finger positions as fractions of the window from the top left, so no window size is
  // needed: ny 0.25 on a drawable 1200 high gives y 900.
  Vector2 TouchToDrawable(float nx, float ny) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
  }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}
Window::~Window() = default;

bool Window::DisplayAvailable(std::string& why) {
  // SDL counts subsystem starts, so this start and its matching quit leave video running if
  // something else had already started it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool Window::Open(const std::string& title, int width, int height, bool vsync, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Recorded at once, so a failure further down still gives the video system back in ~Impl.
  _impl->sdlInit = true;
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0 is WebGL 2 in the browser.
  const char* contextName = "an OpenGL ES 3.0 (WebGL 2) context";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  const char* contextName = "an OpenGL 3.3 core context";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // GL attributes take effect only if set before the window and context are created.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  _impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  _impl->context = SDL_GL_CreateContext(_impl->window);
  if (!_impl->context) {
    error = std::string("cannot create ") + contextName + ": " + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(_impl->window, _impl->context);
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // panels open where the code puts them
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(_impl->window, _impl->context);
  // Set once the backend is up; event forwarding and teardown both depend on it.
  _impl->imgui = true;
  return true;
}

void Window::PollEvents(PrimaryPointer& pointer, WindowEvents& events) {
  SDL_Event e;
  // Read once, so every event drained in this call is judged by the same answer, from the last
  // ImGui frame.
  bool panels = imguiWantsPointer();
  while (SDL_PollEvent(&e)) {
    if (_impl->imgui) ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        // The release may never arrive once focus is gone, so a press in progress is dropped here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer.Cancel();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Only the press is withheld: a release over a panel must still end a press that began in
        // the game.
        if (panels && e.type == SDL_MOUSEBUTTONDOWN) break;
        pointer.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, _impl->WindowToDrawable(float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer.MouseMove(_impl->WindowToDrawable(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEWHEEL:
        // With flipped scrolling SDL reports the opposite sign; negating it keeps up positive.
        if (!panels) events.wheel += float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      case SDL_FINGERDOWN:
        pointer.FingerDown(static_cast<long long>(e.tfinger.fingerId), _impl->TouchToDrawable(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        pointer.FingerMove(static_cast<long long>(e.tfinger.fingerId), _impl->TouchToDrawable(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        pointer.FingerUp(static_cast<long long>(e.tfinger.fingerId), _impl->TouchToDrawable(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_TEXTINPUT:
        if (!ImGui::GetIO().WantTextInput) events.text.emplace_back(e.text.text);
        break;
      case SDL_KEYDOWN:
        // The order matters: the shortcuts above the WantCaptureKeyboard test work even while a
        // panel has the keyboard, and the keys below it reach the game only when no panel wants
        // them.
        if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE) events.toggleDevPanels = true;
        else if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) events.quit = true;
        else if (e.key.keysym.sym == SDLK_AC_BACK) events.back = true;
        else if (ImGui::GetIO().WantCaptureKeyboard) break;
        else if (e.key.keysym.sym == SDLK_BACKSPACE) events.keys.push_back(UIKey::Backspace);
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) events.keys.push_back(UIKey::Return);
        else if (e.key.keysym.sym == SDLK_ESCAPE) {
          events.keys.push_back(UIKey::Escape);
          // A held Escape repeats as a key but asks to go back once.
          if (!e.key.repeat) events.back = true;
        }
        break;
      default:
        break;
    }
  }
}

Vector2 Window::drawableSize() const {
  int w = 0, h = 0;
  if (_impl->window) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::BeginImGuiFrame() {
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

bool Window::imguiWantsPointer() const { return _impl->imgui && ImGui::GetIO().WantCaptureMouse; }

void Window::Swap() { SDL_GL_SwapWindow(_impl->window); }

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = _impl->window ? SDL_GetWindowDisplayIndex(_impl->window) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

int FramePacer::RateFor(int targetFrameRate, int refreshRate) {
  if (targetFrameRate > 0) return targetFrameRate;
  return refreshRate > 0 ? refreshRate : 60;
}

// At 60 fps with the last call at 10.000 s, the next is due at about 10.0167. Called at 10.005 it
// sleeps some 11.7 ms; called at 10.016 it returns at once with 0.016.
double FramePacer::Wait(int fps) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
  double now = seconds();
  // There is no previous call to measure from, so the first one reports a nominal frame.
  if (_last < 0.0) {
    _last = now;
    return 1.0 / 60.0;
  }
  if (fps > 0) {
    // Within a millisecond the swap is taken to have waited for the display already.
    constexpr double kSlack = 0.001;
    double next = _last + 1.0 / fps;
    if (next - now > kSlack) {
      std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
      // Read again so the returned time includes the sleep and any oversleeping.
      now = seconds();
    }
  }
  double dt = now - _last;
  // Keeps the actual time, not the due time, so a slow frame is not made up for by shortening
  // later ones.
  _last = now;
  return dt;
}
