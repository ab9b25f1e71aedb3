#include "editor/CustomLevels.h"

#include <filesystem>
#include <map>

#include "editor/LevelEditorScreen.h"
#include "editor/LevelFiles.h"
#include "editor/Playtest.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/GameC.h"
#include "game/SceneCustomManager.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"

namespace CustomLevels {
namespace {
std::string ScenePath(const std::string& relative) { return ProjectSettings::Current().AssetPath(relative); }

void OpenEditor() {
  EditorState& state = LevelEditorScreen::State();
  state.armed.clear();
  state.view.reset();  // a level opened anew starts from the editor's own view
  SceneManager::LoadSceneFromFileAsync(ScenePath("editor/editor.json"));
}

void StartPlay(const std::string& stem, const std::string& name) {
  CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  custom = CustomLevelPlay{};
  custom.active = true;
  custom.label = name;
  custom.won = [stem](int stars) { RecordStars(stem, stars); };
  custom.next = [] { OpenList(); };
  custom.restart = [stem] {
    std::string why;
    if (!Play(stem, why)) OpenList();
  };
  SceneManager::LoadSceneFromFileAsync((std::filesystem::path(LevelFiles::Folder()) / (stem + ".json")).string());
}

// Leaving a player's level (or the editor) for anything else ends its play.
void EndPlay() { WorldContext<CustomLevelPlay>() = CustomLevelPlay{}; }
}  // namespace

int StarsOf(const std::string& stem) {
  const auto& stars = SLS::Data().CustomLevels.Stars.Value();
  auto it = stars.find(stem);
  return it == stars.end() ? 0 : it->second;
}

void RecordStars(const std::string& stem, int stars) {
  auto& leaf = SLS::Data().CustomLevels.Stars;
  if (stars <= StarsOf(stem)) return;
  if (leaf.Value().size() >= CustomLevelsData::kMaxLevels && !leaf.Value().count(stem)) return;
  std::map<std::string, int> next = leaf.Value();
  next[stem] = std::min(stars, 3);
  leaf.SetValue(next);
  // A win is worth keeping through a kill that comes before the store's next write.
  SLS::Save();
}

bool Play(const std::string& stem, std::string& why) {
  auto file = LevelFiles::Load(stem, why);
  if (!file) return false;
  StartPlay(stem, LevelFiles::DisplayName(stem));
  return true;
}

bool Edit(const std::string& stem, std::string& why) {
  auto file = LevelFiles::Load(stem, why);
  if (!file) return false;
  EditorState& state = LevelEditorScreen::State();
  if (!state.document->FromText(file->scene, LevelFiles::Folder() + "/" + stem + ".json", why)) return false;
  state.name = LevelFiles::DisplayName(stem);
  Playtest::State().proof = file->proof;
  EndPlay();
  OpenEditor();
  return true;
}

void NewLevel() {
  EditorState& state = LevelEditorScreen::State();
  state.document = std::make_unique<LevelDocument>(*state.palette);
  state.name = FreeName("My level");
  Playtest::State().proof.clear();
  EndPlay();
  OpenEditor();
}

void OpenList() {
  EndPlay();
  SceneManager::LoadSceneFromFileAsync(ScenePath(kListScene));
}

void BackToCampaign() {
  EndPlay();
  SceneCustomManager::LoadScene(TempSaveLoad::LastComplitedLevel() + 1);
}

std::string FreeName(const std::string& base) {
  std::string why;
  for (int n = 1; n < 10000; ++n) {
    std::string name = n == 1 ? base : base + " " + std::to_string(n);
    auto stem = LevelFiles::LevelFileStem(name, why);
    if (stem && !std::filesystem::exists(std::filesystem::path(LevelFiles::Folder()) / (*stem + ".json"))) return name;
  }
  return base;
}

}  // namespace CustomLevels
