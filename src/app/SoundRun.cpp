/*
 * Connects the sound system to the machine's audio device for a window run, and writes the effects
 * to disk for a dump. The device pulls samples through a callback into the system, which in turn
 * owns the device and locks it through a small adapter. The dump needs neither device nor mixer,
 * just the bank.
 */
#include "app/SoundRun.h"

#include <filesystem>
#include <iostream>

#include "audio/SoundSystem.h"
#include "audio/WavFile.h"
#include "engine/EscapedText.h"
#include "engine/FileWrite.h"
#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"

namespace {
// The SDL device as the sound system's output.
class DeviceOutput : public AudioOutput {
 public:
  explicit DeviceOutput(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {}
  void Lock() override { _device->Lock(); }
  void Unlock() override { _device->Unlock(); }

 private:
  std::unique_ptr<AudioDevice> _device;
};
}  // namespace

std::unique_ptr<SoundSystem> StartWindowSound() {
  auto sound = std::make_unique<SoundSystem>();
  // The callback keeps this raw pointer; it stays valid when the unique_ptr is returned, since the
  // system itself does not move.
  SoundSystem* system = sound.get();
  std::string why;
  auto device = AudioDevice::Open(
      synth::kSampleRate, [system](float* out, size_t frames) { system->Render(out, frames); }, why);
  if (device)
    sound->Attach(std::make_unique<DeviceOutput>(std::move(device)));
  else
    Debug::Log("sound: no audio device (" + EscapeControlBytes(why) + "), playing silently");
  sound->Install();
  return sound;
}

int RunSoundDump(const std::string& dir) {
  std::error_code ec;
  // Passing ec keeps a failure from throwing.
  std::filesystem::create_directories(dir, ec);
  SoundBank bank;
  for (size_t i = 0; i < kSoundCount; ++i) {
    const auto id = static_cast<SoundId>(i);
    const std::string path = (std::filesystem::path(dir) / (std::string(SoundName(id)) + ".wav")).string();
    std::string error;
    // The first failed write ends the dump; files already written stay.
    if (!WriteFileReplacing(path, EncodeWav(bank.Get(id).samples, synth::kSampleRate), error)) {
      std::cerr << "holeway: " << EscapeControlBytes(error) << "\n";
      return 1;
    }
    std::cout << path << "\n";
  }
  return 0;
}
