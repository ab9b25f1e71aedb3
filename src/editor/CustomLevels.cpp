/*
 * Switches the player between the level list, the editor and play by filling shared state first
 * and then requesting a scene. What the next scene needs waits in LevelEditorScreen::State(),
 * Playtest::State() and the CustomLevelPlay context. Routes into the editor, the list and the
 * campaign reset CustomLevelPlay, while StartPlay replaces it with callbacks that record stars,
 * reopen the list or start the level again. Stars live in the save, keyed by file stem and not by
 * display name.
 */
#include "editor/CustomLevels.h"

#include <filesystem>
#include <map>

#include "editor/LevelEditorScreen.h"
#include "editor/LevelFiles.h"
#include "editor/LevelThumbnail.h"
#include "editor/Playtest.h"
#include "engine/FileWrite.h"
#include "engine/PageAddress.h"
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
  // Only armed and view are reset here; callers put the document, name and proof in place first.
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
  custom.nextLabel = "My levels";
  custom.restart = [stem] {
    std::string why;
    // Goes through Play so the file is read again; if it no longer loads, the list opens and the
    // reason in why is dropped.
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
  // An equal result returns here too, and 0 is never stored, as an unknown stem already counts as
  // 0.
  if (stars <= StarsOf(stem)) return;
  // A full table turns away new stems only; a level already in it can still improve.
  if (leaf.Value().size() >= CustomLevelsData::kMaxLevels && !leaf.Value().count(stem)) return;
  std::map<std::string, int> next = leaf.Value();
  next[stem] = std::min(stars, 3);
  leaf.SetValue(next);
  // A win is worth keeping through a kill that comes before the store's next write.
  SLS::Save();
}

void ForgetStars(const std::string& stem) {
  auto& leaf = SLS::Data().CustomLevels.Stars;
  if (!leaf.Value().count(stem)) return;
  std::map<std::string, int> next = leaf.Value();
  next.erase(stem);
  leaf.SetValue(next);
  SLS::Save();
}

bool Play(const std::string& stem, std::string& why) {
  // Only checks that the file reads; StartPlay has the scene loaded from the file's path, not from
  // this result.
  auto file = LevelFiles::Load(stem, why);
  if (!file) return false;
  StartPlay(stem, LevelFiles::DisplayName(stem));
  return true;
}

bool Edit(const std::string& stem, std::string& why) {
  auto file = LevelFiles::Load(stem, why);
  if (!file) return false;
  EditorState& state = LevelEditorScreen::State();
  // Must succeed before the name, proof and scene change, so a failed read leaves the player on
  // the current screen.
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
  // A blank level has no win behind it, so the proof of the level edited before must not stay.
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

namespace {
struct PendingOffer {
  bool pending = false;
  std::string text, source;
};
}  // namespace

void OfferShared(const std::string& text, const std::string& source) {
  WorldContext<PendingOffer>() = PendingOffer{true, text, source};
}

// Moves the strings out and resets the slot, so an offer is handed over once; both outputs stay
// untouched when none waits.
bool TakeOffer(std::string& text, std::string& source) {
  PendingOffer& offer = WorldContext<PendingOffer>();
  if (!offer.pending) return false;
  text = std::move(offer.text);
  source = std::move(offer.source);
  offer = PendingOffer{};
  return true;
}

bool PlayShared(const SharedLevel& level, std::string& why) {
  std::string stem;
  const std::string thumbnail = LevelThumbnail::PngOfText(level.scene, *LevelEditorScreen::State().palette);
  // Save fills stem for the file it wrote, and Play then runs that file like any saved level. If
  // "Maze" is taken, the level is saved as "Maze 2" and the player's own one is not overwritten.
  if (!LevelFiles::Save(FreeName(level.name), level.scene, level.proof, thumbnail, stem, why)) return false;
  return Play(stem, why);
}

void EditCopy(const SharedLevel& level) {
  EditorState& state = LevelEditorScreen::State();
  std::string why;
  if (!state.document->FromText(level.scene, "the shared level", why)) return;
  state.name = FreeName(level.name);
  Playtest::State().proof = level.proof;
  EndPlay();
  OpenEditor();
}

bool Share(const std::string& stem, std::string& said) {
  auto file = LevelFiles::Load(stem, said);
  if (!file) return false;
  if (file->proof.empty()) {
    said = "Win it in a play-test first: only a proven level can be shared";
    return false;
  }
  const SharedLevel level{LevelFiles::DisplayName(stem), file->scene, file->proof};
  if (PageAddress::InPage()) {
    PageAddress::ShowLink(SharedLevelFormat::LinkFragment(level));
    said = "The link is in the address bar (and copied): send it to a friend";
    return true;
  }
  const std::string path = LevelFiles::Folder() + "/" + stem + ".holeway";
  if (!WriteFileReplacing(path, SharedLevelFormat::ExportText(level), said)) return false;
  said = "Shared as " + path;
  return true;
}

std::string FreeName(const std::string& base) {
  std::string why;
  for (int n = 1; n < 10000; ++n) {
    std::string name = n == 1 ? base : base + " " + std::to_string(n);
    // A name that yields no stem is passed over like a taken one. With "My level" and "My level 2"
    // on disk the third try returns "My level 3"; after 9999 tries base comes back as it is.
    auto stem = LevelFiles::LevelFileStem(name, why);
    if (stem && !std::filesystem::exists(std::filesystem::path(LevelFiles::Folder()) / (*stem + ".json"))) return name;
  }
  return base;
}

}  // namespace CustomLevels
