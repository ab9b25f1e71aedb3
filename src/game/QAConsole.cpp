#include "game/QAConsole.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "save/SaveLoadSystem.h"

namespace {
// Level and LevelDisplay of the saved record follow the loaded number.
void RecordLoadedLevel(int level) {
  SaveLoadData& data = SLS::Data();
  data.Game.Level.SetValue(level);
  data.Game.LevelDisplay.SetValue(level);
}
}  // namespace

void QAConsole::Reflect(TypeBuilder<QAConsole>& t) {
  t.Field("showQAConsoleButton", &QAConsole::showQAConsoleButton)
      .Field("qaPanel", &QAConsole::qaPanel)
      .Field("levelInputField", &QAConsole::levelInputField)
      .Field("loadLevelButton", &QAConsole::loadLevelButton);
}

void QAConsole::Awake() {
  if (Button* load = loadLevelButton.Get()) Listen(load->onClick, &QAConsole::Load);
  if (Button* show = showQAConsoleButton.Get()) Listen(show->onClick, &QAConsole::Open);
}

void QAConsole::Open() {
  _isOpen = !_isOpen;
  if (GameObject* panel = qaPanel.Get()) panel->SetActive(_isOpen);
}

void QAConsole::Load() {
  std::string typed = levelInputField ? levelInputField->text() : std::string();
  if (GameObject* panel = qaPanel.Get()) panel->SetActive(false);  // isOpen stays as it was
  LoadTypedLevel(typed);
}

int QAConsole::ParseLevelNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return 0;
  size_t end = text.find_last_not_of(" \t\r\n") + 1;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  if (*first == '+') ++first;
  int n = 0;
  auto [stop, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && stop == last ? n : 0;
}

void QAConsole::LoadTypedLevel(const std::string& text) {
  int n = ParseLevelNumber(text);
  int buildCount = SceneManager::sceneCountInBuildSettings();
  if (n < 0 || n >= buildCount) {
    Debug::LogError("QAConsole: no scene with build index " + std::to_string(n) + " (the build list has " +
                    std::to_string(buildCount) + ")");
    return;
  }
  if (Scene* level = SceneManager::GetSceneAt(1)) {
    // Levels added beside a base scene: the one at position 1 makes way.
    SceneManager::UnloadSceneAsync(level);
    RecordLoadedLevel(n);
    SceneManager::LoadSceneAsync(n, LoadSceneMode::Additive);
    return;
  }
  // One scene loaded: there is nothing at position 1, and adding beside a playing level would
  // run two at once, so the scene is replaced.
  RecordLoadedLevel(n);
  SceneManager::LoadSceneAsync(n, LoadSceneMode::Single);
}
