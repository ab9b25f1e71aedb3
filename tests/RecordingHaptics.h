// A haptic device for tests: it keeps every pattern that reached it, in order.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/Haptics.h"

struct HapticsRecord {
  std::vector<std::pair<Haptics::Pattern, std::vector<int>>> played;  // pattern and waveform
};

class RecordingHaptics final : public Haptics::Device {
 public:
  explicit RecordingHaptics(std::shared_ptr<HapticsRecord> record) : _record(std::move(record)) {}
  void Vibrate(Haptics::Pattern pattern, const std::vector<int>& waveform) override {
    _record->played.emplace_back(pattern, waveform);
  }

  // Installs a recording device as the current World's; what it records outlives it.
  static std::shared_ptr<HapticsRecord> Install() {
    auto record = std::make_shared<HapticsRecord>();
    Haptics::SetDevice(std::make_unique<RecordingHaptics>(record));
    return record;
  }

 private:
  std::shared_ptr<HapticsRecord> _record;
};
