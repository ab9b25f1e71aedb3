#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstring>

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, Fill fill, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // Asking for the default device of a machine with no sound card makes ALSA print a screenful
  // of errors itself; an empty list (not -1, "cannot tell") settles it quietly first.
  if (SDL_GetNumAudioDevices(0) == 0) {
    why = "no output device found";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->_fill = std::move(fill);
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  // About 23 ms at 44.1 kHz: short enough that a hit is heard with its picture.
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec got{};
  device->_id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device->_id == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (const char* name = SDL_GetCurrentAudioDriver()) device->_driver = name;
  SDL_PauseAudioDevice(device->_id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (_id == 0) return;
  SDL_CloseAudioDevice(_id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Lock() { SDL_LockAudioDevice(_id); }

void AudioDevice::Unlock() { SDL_UnlockAudioDevice(_id); }

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const size_t frames = static_cast<size_t>(bytes) / sizeof(float);
  float* out = reinterpret_cast<float*>(stream);
  if (device->_fill)
    device->_fill(out, frames);
  else
    std::memset(stream, 0, static_cast<size_t>(bytes));
}
