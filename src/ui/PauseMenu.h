#pragma once
// Pausing the level, as players expect on a desktop and on a phone: the back key (Escape) or the
// pause button stops game time (the time scale goes to 0, so physics, animation and timed
// routines wait) and shows a small panel; the back key again or its resume button goes on.
// The window keeps drawing, and the panel's buttons still work. A finished level does not pause.
#include "engine/ComponentRegistry.h"
#include <string>

#include "engine/Event.h"

class PauseMenu : public Component {
 public:
  static void Reflect(TypeBuilder<PauseMenu>& t);

  Handle<GameObject> panel;  // set per scene: shown while paused
  std::string customLevelsScene;  // set per scene: the players' levels list (under the assets folder)

  // The level was paused (true) or goes on (false); for overlays that must not show through the
  // panel. Held by the current World.
  static Event<bool>& PausedAction();

  // Stops game time and shows the panel.
  void Pause();
  // Hides the panel and lets game time run again.
  void Resume();
  // The back key: pause, or resume when paused.
  void TogglePause();
  // Resumes and plays this level again.
  void Restart();
  // Resumes and opens the list of the player's own levels (and the editor), leaving this level.
  void OpenCustomLevels();

  bool isPaused() const { return _paused; }

 protected:
  void Update() override;
  // A paused level that goes (a reload, the end of the program) leaves time running.
  void OnDisable() override;

 private:
  bool _paused = false;
  float _scaleBefore = 1.0f;
};
