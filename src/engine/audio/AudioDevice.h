#pragma once
// The sound card, through SDL: one mono float stream at a fixed rate, filled by a callback that
// SDL runs on its own audio thread (in the browser, from the page's audio processing between
// frames). Whatever the callback reads must be changed only between Lock and Unlock.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class AudioDevice {
 public:
  // Fills `out` with `frames` samples in -1..1.
  using Fill = std::function<void(float* out, size_t frames)>;

  // Opens the default output; null with `why` set when the machine has none (or SDL's audio
  // does not start). SDL converts to whatever the device really plays.
  static std::unique_ptr<AudioDevice> Open(int sampleRate, Fill fill, std::string& why);
  // Stops the callback, then closes the device.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Keeps the callback out while the caller changes what it reads.
  void Lock();
  void Unlock();
  // The name of SDL's audio driver in use ("pulseaudio", "alsa", "disk", ...).
  const std::string& driver() const { return _driver; }

 private:
  AudioDevice() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  Fill _fill;
  unsigned _id = 0;  // SDL_AudioDeviceID
  std::string _driver;
};
