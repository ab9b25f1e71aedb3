#include "engine/window/PlatformHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Hands the page the pattern: navigator.vibrate where the browser has it, and the page's own
// hook (the browser test listens there). Whether anything can vibrate at all.
EM_JS(int, holeway_vibrate, (const int* ms, int count), {
  var pattern = [];
  for (var i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
  if (Module['holewayVibrate']) Module['holewayVibrate'](pattern);
  if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
  navigator.vibrate(pattern);
  return 1;
});

EM_JS(int, holeway_can_vibrate, (), {
  return (typeof navigator !== 'undefined' && !!navigator.vibrate) || !!Module['holewayVibrate'];
});

namespace {
class BrowserVibration final : public Haptics::Device {
 public:
  void Vibrate(Haptics::Pattern, const std::vector<int>& waveform) override {
    holeway_vibrate(waveform.data(), static_cast<int>(waveform.size()));
  }
};
}  // namespace

std::unique_ptr<Haptics::Device> OpenPlatformHaptics() {
  if (!holeway_can_vibrate()) return nullptr;
  return std::make_unique<BrowserVibration>();
}

#else
#include <SDL.h>

namespace {
// A rumble has no pauses: each pattern plays as one rumble over its whole length, the light tap
// gently and the failure hardest.
float StrengthOf(Haptics::Pattern pattern) {
  switch (pattern) {
    case Haptics::Pattern::Light:
      return 0.35f;
    case Haptics::Pattern::Success:
      return 0.6f;
    case Haptics::Pattern::Failure:
      return 0.9f;
  }
  return 0.5f;
}

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

class SdlRumble final : public Haptics::Device {
 public:
  // Takes one of the two: a haptic device with rumble, or a game controller.
  SdlRumble(SDL_Haptic* haptic, SDL_GameController* pad) : _haptic(haptic), _pad(pad) {}
  ~SdlRumble() override {
    if (_haptic) SDL_HapticClose(_haptic);
    if (_pad) SDL_GameControllerClose(_pad);
    SDL_QuitSubSystem(kSubsystems);
  }
  void Vibrate(Haptics::Pattern pattern, const std::vector<int>& waveform) override {
    int length = 0;
    for (int ms : waveform) length += ms;
    const float strength = StrengthOf(pattern);
    if (_haptic) {
      SDL_HapticRumblePlay(_haptic, strength, static_cast<Uint32>(length));
    } else if (_pad) {
      const auto level = static_cast<Uint16>(strength * 0xFFFF);
      SDL_GameControllerRumble(_pad, level, level, static_cast<Uint32>(length));
    }
  }

 private:
  SDL_Haptic* _haptic;       // owned; or null
  SDL_GameController* _pad;  // owned; or null
};

SDL_Haptic* OpenRumblingHaptic() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
    if (haptic) SDL_HapticClose(haptic);
  }
  return nullptr;
}

SDL_GameController* OpenRumblingPad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad && SDL_GameControllerHasRumble(pad) == SDL_TRUE) return pad;
    if (pad) SDL_GameControllerClose(pad);
  }
  return nullptr;
}
}  // namespace

std::unique_ptr<Haptics::Device> OpenPlatformHaptics() {
  if (SDL_InitSubSystem(kSubsystems) != 0) return nullptr;
  if (SDL_Haptic* haptic = OpenRumblingHaptic()) return std::make_unique<SdlRumble>(haptic, nullptr);
  if (SDL_GameController* pad = OpenRumblingPad()) return std::make_unique<SdlRumble>(nullptr, pad);
  SDL_QuitSubSystem(kSubsystems);
  return nullptr;
}
#endif
