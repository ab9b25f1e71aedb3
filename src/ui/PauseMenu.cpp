/*
 * Stops and restarts game time through the time scale, with _paused pairing each stop with one
 * restart. Restart and OpenCustomLevels call Resume first, so the scale is back and listeners have
 * heard false before the level is left.
 */
#include "ui/PauseMenu.h"

#include "engine/GameObject.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameC.h"

namespace {
struct PauseAnnouncements {
  Event<bool> paused;
};
}  // namespace

Event<bool>& PauseMenu::PausedAction() { return WorldContext<PauseAnnouncements>().paused; }

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
  t.Field("panel", &PauseMenu::panel).Field("customLevelsScene", &PauseMenu::customLevelsScene);
  t.Operation("Pause", &PauseMenu::Pause)
      .Operation("Resume", &PauseMenu::Resume)
      .Operation("TogglePause", &PauseMenu::TogglePause)
      .Operation("Restart", &PauseMenu::Restart)
      .Operation("OpenCustomLevels", &PauseMenu::OpenCustomLevels);
}

void PauseMenu::Pause() {
  // The end screens are up once the level is over; nothing is left to pause.
  if (_paused || GameC::IsFinished()) return;
  _paused = true;
  // Saved so a scale other than 1 comes back: paused at 0.5, the level resumes at 0.5. The _paused
  // guard above keeps a second Pause from saving 0 here.
  _scaleBefore = Time::timeScale();
  Time::SetTimeScale(0.0f);
  if (GameObject* shown = panel.Get()) shown->SetActive(true);
  PausedAction().Invoke(true);
}

void PauseMenu::Resume() {
  if (!_paused) return;
  _paused = false;
  Time::SetTimeScale(_scaleBefore);
  if (GameObject* shown = panel.Get()) shown->SetActive(false);
  PausedAction().Invoke(false);
}

void PauseMenu::TogglePause() {
  if (_paused) Resume();
  else Pause();
}

void PauseMenu::Restart() {
  Resume();
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

void PauseMenu::OpenCustomLevels() {
  // Tested before Resume, so with no scene set a paused level stays paused.
  if (customLevelsScene.empty()) return;
  Resume();
  SceneManager::LoadSceneFromFileAsync(ProjectSettings::Current().AssetPath(customLevelsScene));
}

void PauseMenu::Update() {
  if (World::Current().keyboard.backPressed) TogglePause();
}

void PauseMenu::OnDisable() {
  // Does Resume's work except for the panel, which is left as it is.
  if (_paused) {
    Time::SetTimeScale(_scaleBefore);
    PausedAction().Invoke(false);
  }
  _paused = false;
}
