/*
 * Runs the level being edited as a player would meet it and turns a win into a proof saved with
 * the level. Begin checks the text, writes it to a scratch scene file and opens that; once the
 * load is done, the program hands each frame to Record, and the end screen calls back through
 * CustomLevelPlay to Won, Restart or BackToEditor. They share one PlaytestState kept on the World,
 * so it outlives the scenes being swapped.
 */
#include "editor/Playtest.h"

#include <filesystem>

#include "editor/LevelEditorScreen.h"
#include "editor/LevelFiles.h"
#include "editor/LevelThumbnail.h"
#include "editor/LevelProof.h"
#include "engine/FileWrite.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/GameC.h"

namespace Playtest {
namespace {
// Restart loads this same file again, so it has to stay in place while the play-test runs.
std::string PlaytestPath() { return (std::filesystem::path(LevelFiles::Folder()) / ".playtest.json").string(); }
std::string EditorScenePath() { return ProjectSettings::Current().AssetPath("editor/editor.json"); }
std::string OverlayPath() { return ProjectSettings::Current().AssetPath("editor/playtest.json"); }

struct PlaytestContext {
  PlaytestState state;
  std::string name;  // the level's, for the save of a win
};

void Won(int stars) {
  auto& context = WorldContext<PlaytestContext>();
  PlaytestState& s = context.state;
  if (!s.playing || !s.recording) return;
  // Closed first, so a second win call in the same run neither stamps nor saves again.
  s.recording = false;
  s.stars = stars;
  s.proof = LevelProof::Stamp(s.script.ToText(), s.sceneText);
  std::string stem, error;
  const std::string thumbnail = LevelThumbnail::PngOfText(s.sceneText, *LevelEditorScreen::State().palette);
  if (LevelFiles::Save(context.name, s.sceneText, s.proof, thumbnail, stem, error))
    s.verdict = "Won with " + std::to_string(stars) + " stars: saved as " + LevelFiles::DisplayName(stem) + ", proven";
  else
    s.verdict = "Won, but not saved: " + error;
}

void Open() {
  PlaytestState& s = State();
  World& world = World::Current();
  s.playing = true;
  s.recording = true;
  // An empty script makes the next Record put the idle load frame in front again.
  s.script = InputScript{};
  s.script.screenSize = world.screenSize;
  CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  custom.active = true;
  custom.label = "Test play";
  custom.won = Won;
  custom.next = BackToEditor;
  custom.nextLabel = "Edit";
  custom.restart = Restart;
  // Before the load: what the level finds when it comes to life is a fresh session's.
  world.RunAtEndOfFrame([] {
    World& w = World::Current();
    // Back to front, so the indices still to visit stay valid as scenes go.
    for (int i = SceneManager::sceneCount() - 1; i >= 0; --i) w.UnloadScene(SceneManager::GetSceneAt(i));
    w.RestartClock(kFirstStep);
    Random::InitState(kSeed);
  });
  s.load = SceneManager::LoadSceneFromFileAsync(PlaytestPath());
  SceneManager::LoadSceneFromFileAsync(OverlayPath(), LoadSceneMode::Additive);
}
}  // namespace

PlaytestState& State() { return WorldContext<PlaytestContext>().state; }

bool Begin(const std::string& sceneText, const std::string& name, std::string& why) {
  if (!LevelFiles::CheckLevelText(sceneText, "the level", why)) return false;
  std::error_code ec;
  std::filesystem::create_directories(LevelFiles::Folder(), ec);
  if (!WriteFileReplacing(PlaytestPath(), sceneText, why)) return false;
  State().sceneText = sceneText;
  State().verdict.clear();
  WorldContext<PlaytestContext>().name = name;
  Open();
  return true;
}

void Restart() {
  if (State().playing) Open();
}

void BackToEditor() {
  PlaytestState& s = State();
  if (!s.playing) return;
  // The verdict of a win, saved or not, is kept; this one is for leaving without a win.
  if (s.verdict.empty()) s.verdict = "Back from the play-test";
  s.playing = false;
  s.recording = false;
  CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  custom = CustomLevelPlay{};
  SceneManager::LoadSceneFromFileAsync(EditorScenePath());
}

bool Recording() {
  // Frames that run before the level has loaded, or after its load failed, stay out of the script.
  const PlaytestState& s = State();
  return s.playing && s.recording && s.load && s.load->isDone && !s.load->failed;
}

void Record(const InputFrame& frame, const Vector2& screen) {
  PlaytestState& s = State();
  if (!Recording()) return;
  // The first call adds two frames and later ones add one, so the script stops at kMaxFrames - 1.
  // With `recording` off, a later win is neither stamped nor saved.
  if (s.script.frames.size() >= InputScript::kMaxFrames - 1) {
    s.recording = false;  // a play-test of hours proves nothing; the level still plays on
    return;
  }
  InputFrame f = frame;
  // Rescaled to the screen size noted in Open, as the window may change size meanwhile: on a
  // 1600x900 screen with a script of 800x450, (400, 300) becomes (200, 150).
  if (screen.x > 0 && screen.y > 0) f.position = frame.position / screen * s.script.screenSize;
  if (s.script.frames.empty()) {
    // The frame in which a fresh session's level loads: nothing pressed yet.
    InputFrame first;
    first.position = f.position;
    first.deltaTime = kFirstStep;
    s.script.frames.push_back(first);
  }
  s.script.frames.push_back(f);
}

bool Proves(const std::string& proof, const std::string& sceneText) {
  std::string why;
  return !proof.empty() && LevelProof::Matches(proof, sceneText, why);
}

}  // namespace Playtest

void PlaytestControls::Reflect(TypeBuilder<PlaytestControls>& t) {
  t.Operation("BackToEditor", &PlaytestControls::BackToEditor);
}

void PlaytestControls::BackToEditor() { Playtest::BackToEditor(); }
