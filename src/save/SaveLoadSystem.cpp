#include "save/SaveLoadSystem.h"

#include <cassert>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "save/RecordText.h"

namespace {

// Enough for years of unlucky starts; the search for a free key stays bounded.
constexpr int kMaxKeptTexts = 1000;

std::string RecordSource() {
  std::string file = Preferences::FilePath();
  return std::string("preference \"") + SaveLoadSystem::DataKey + "\" in " + (file.empty() ? "memory" : file);
}

// The key a refused text goes under: the first free numbered one, or the one that already holds
// the same `text` (when given); "" when every key is taken. Kept texts are compared by size
// first, so a huge one is never read.
std::string KeyToKeepUnder(size_t size, const std::string* text) {
  for (int n = 1; n <= kMaxKeptTexts; ++n) {
    std::string key = SaveLoadSystem::UnreadableKeyPrefix + std::to_string(n);
    std::optional<size_t> kept = Preferences::StringSize(key);
    if (!kept && !Preferences::HasKey(key)) return key;
    if (text && kept == size && Preferences::GetString(key) == *text) return key;
  }
  return "";
}

// Keeps `text` under its key (KeyToKeepUnder); the key, or "".
std::string KeepAside(const std::string& text) {
  std::string key = KeyToKeepUnder(text.size(), &text);
  if (!key.empty() && !Preferences::HasKey(key)) Preferences::SetString(key, text);
  return key;
}

// The current World's store, and the record its first store left behind: the scene that survives
// loads goes first when a World ends, before the level objects that still listen, so the record
// stays readable until the World is gone.
struct StoreRecord {
  Handle<SaveLoadSystem> instance;
  std::unique_ptr<SaveLoadData> leftRecord;
};
StoreRecord& StoreOfWorld() { return WorldContext<StoreRecord>(); }

}  // namespace

namespace save_detail {
void RequestSave() {
  if (SaveLoadSystem* store = SaveLoadSystem::Instance()) store->Save();
}
}  // namespace save_detail

void SaveLoadSystem::Reflect(TypeBuilder<SaveLoadSystem>& t) { t.Field("saveDelay", &SaveLoadSystem::saveDelay); }

SaveLoadSystem* SaveLoadSystem::Instance() {
  SaveLoadSystem* s = StoreOfWorld().instance.Get();
  return s && s->IsAlive() ? s : nullptr;
}

SaveLoadData& SaveLoadSystem::Data() const {
  assert(_data && "SaveLoadSystem::Data: the record is loaded in Awake; the component has not woken yet");
  return *_data;
}

void SaveLoadSystem::Awake() {
  if (!Instance()) StoreOfWorld().instance = this;
  _data = std::make_unique<SaveLoadData>();
  // The size is asked first: a text of hundreds of megabytes (put there by hand) is never read.
  std::optional<size_t> size = Preferences::StringSize(DataKey);
  if (size && !RecordSizeRefusal(*size).empty())
    SetAsideTooLong(*size);
  else if (size && *size > 0)
    Load(Preferences::GetString(DataKey, ""));
  // Only a root object can survive loads.
  if (transform().parent()) transform().SetParent(nullptr);
  World::Current().DontDestroyOnLoad(gameObject());
}

void SaveLoadSystem::SetAsideTooLong(size_t size) {
  Debug::LogError(RecordSource() + ": " + RecordSizeRefusal(size));
  std::string key = KeyToKeepUnder(size, nullptr);
  if (key.empty() || !Preferences::MoveKey(DataKey, key))
    Debug::LogError("SaveLoadSystem: the refused text could not be kept aside; the game goes on from the default record");
  else
    Debug::LogError("SaveLoadSystem: kept the refused text under \"" + key + "\"; the game goes on from the default record");
}

void SaveLoadSystem::Load(const std::string& text) {
  std::vector<std::string> problems;
  RecordRead read = ReadRecordText(text, RecordSource(), *_data, problems);
  if (read == RecordRead::Whole) return;
  for (const std::string& line : problems) Debug::LogError(line);
  // The next write replaces the stored text, so whatever the reader could not use goes aside.
  std::string kept = KeepAside(text);
  const char* goesOn = read == RecordRead::Unreadable ? "the default record" : "the members that could be read";
  if (kept.empty())
    Debug::LogError("SaveLoadSystem: every key " + std::string(UnreadableKeyPrefix) + "1.." +
                    std::to_string(kMaxKeptTexts) + " is taken, so the refused text is not kept; the game goes on from " +
                    goesOn);
  else
    Debug::LogError("SaveLoadSystem: kept the refused text under \"" + kept + "\"; the game goes on from " + goesOn);
}

void SaveLoadSystem::OnDestroy() {
  if (needSave && _data) WriteRecord();
  needSave = false;
  if (StoreOfWorld().instance.Get() == this && _data) StoreOfWorld().leftRecord = std::move(_data);
}

void SaveLoadSystem::Save() {
  // A timer stopped with an inactive object must not hold writes back for ever.
  if (delay > 0.0f && _timer.IsRunning()) {
    needSave = true;
    return;
  }
  SaveData();
}

void SaveLoadSystem::SaveData() {
  if (!_data) return;
  WriteRecord();
  needSave = false;
  delay = saveDelay;
  if (!_timer.IsRunning()) _timer = StartCoroutine(SaveTimer());
}

void SaveLoadSystem::WritePending() {
  if (needSave) SaveData();
}

void SaveLoadSystem::WriteRecord() {
  std::string text = RecordToText(*_data);
  // Stored, it would be refused at the next start and the settings would go with it: the last
  // good record stays instead.
  if (std::string why = RecordSizeRefusal(text.size()); !why.empty()) {
    if (!_writeRefused)
      Debug::LogError("SaveLoadSystem: the record was not written to " + RecordSource() + ": " + why +
                      "; the stored record is the last one written");
    _writeRefused = true;
    return;
  }
  _writeRefused = false;
  Preferences::SetString(DataKey, text);
}

Routine SaveLoadSystem::SaveTimer() {
  for (;;) {
    while (delay > 0.0f) {
      co_await NextFrame{};
      delay -= Time::unscaledDeltaTime();
    }
    delay = 0.0f;
    if (!needSave) co_return;
    SaveData();  // this timer is still running, so it just opens the next interval
  }
}

SaveLoadData& SLS::Data() {
  SaveLoadSystem* store = SaveLoadSystem::Instance();
  if (!store && StoreOfWorld().leftRecord) return *StoreOfWorld().leftRecord;
  if (!store) {
    Debug::Log("SLS: no SaveLoadSystem was loaded; one is made to hold the saved record");
    auto object = GameObject::CreateDetached("SaveLoadSystem");
    object->AddComponent<SaveLoadSystem>();
    GameObject* live = World::Current().dontDestroyOnLoadScene().AddRoot(std::move(object));
    store = live->GetComponent<SaveLoadSystem>();
  }
  return store->Data();
}

void SLS::Save() {
  SLS::Data();  // makes the store when none was loaded
  if (SaveLoadSystem* store = SaveLoadSystem::Instance()) store->SaveData();
}
