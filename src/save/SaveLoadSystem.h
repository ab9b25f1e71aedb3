#pragma once
// The save store. It reads the record a single time, on waking in the first scene, holds it
// until its World ends (its object is kept across scene loads) and stores it under the
// preference "Data". Saves triggered by changed values are rate-limited: the first is written
// straight away, and any more within saveDelay seconds collapse into one write when that
// window closes. Other code reaches the store through the static SLS facade.
#include <memory>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "save/SaveLoadData.h"

class SaveLoadSystem : public Component {
 public:
  static void Reflect(TypeBuilder<SaveLoadSystem>& t);

  static constexpr const char* DataKey = "Data";
  // A stored text the reader refused is kept under this prefix and a number from 1, never lost.
  static constexpr const char* UnreadableKeyPrefix = "Data.unreadable.";

  float saveDelay = 1.0f;  // set per scene: seconds of throttling after each write

  // The first live SaveLoadSystem that woke in the current World, or null.
  static SaveLoadSystem* Instance();
  // The record in memory; there is one from this component's Awake on.
  SaveLoadData& Data() const;
  bool HasData() const { return _data != nullptr; }
  // Requests a write: at once when idle, at the end of the current interval otherwise.
  void Save();
  // Writes the record now, even inside an interval, and starts a new interval.
  void SaveData();
  // Writes now what is waiting for the end of its interval, if anything is.
  void WritePending();
  // Whether the last write was refused: the record had grown past what the reader takes, so the
  // stored one is older than the record in memory.
  bool writeRefused() const { return _writeRefused; }

 protected:
  void Awake() override;
  // A write still waiting for its interval goes out before the store goes; the first store's
  // record stays readable to the end of its world, for listeners that leave after it.
  void OnDestroy() override;

 private:
  // Reads the stored text onto the fresh record; an unreadable one is kept aside.
  void Load(const std::string& text);
  // A stored text longer than any record moves aside unread, under its own key.
  void SetAsideTooLong(size_t size);
  void WriteRecord();
  // Counts the interval down on the unscaled frame step; writes what arrived during it.
  Routine SaveTimer();

  std::unique_ptr<SaveLoadData> _data;  // owned: the only copy the game works with
  float delay = 0.0f;                   // seconds left in the current interval
  bool needSave = false;                // a change arrived during the interval
  bool _writeRefused = false;           // the last write was too long to store (logged once)
  RoutineHandle _timer;
};

// The static shortcut to the saved record.
class SLS {
 public:
  SLS() = delete;
  // The record of the live SaveLoadSystem; after it went in this world, its record; when no
  // scene brought one (a level opened on its own), one is made in the scene that survives loads.
  static SaveLoadData& Data();
  // Writes the record now, bypassing the throttling (after changes made in place).
  static void Save();
};
