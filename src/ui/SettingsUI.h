#pragma once
// The settings panel: a settings button that fades two toggles in and out, sound and vibration.
// Each toggle flips its saved flag (the save follows by itself) and its icon; vibration also
// switches haptic feedback at once. The fade runs on the unscaled clock, so the panel works
// while the game is paused.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SettingsUI : public Component {
 public:
  static void Reflect(TypeBuilder<SettingsUI>& t);
  static constexpr float kFadeTime = 0.2f;  // seconds of the open or close fade

  // Set per scene.
  std::string soundOn, soundOff, vibrationOn, vibrationOff;  // the toggles' icons
  Handle<Button> soundButton;      // each with its background image
  Handle<Button> vibrationButton;  // its object shows and hides with the panel
  Handle<Image> settings;          // the settings button
  Handle<Image> sound;             // the icons showing the flags
  Handle<Image> vibration;

  // Icons from the saved flags.
  void Init();
  // Opens the panel, or closes it when it was last asked to open.
  void OnClickOnSettings();
  // Flips the saved sound flag and its icon.
  void OnSoundClick();
  // Flips the saved vibration flag, its icon and the haptics switch.
  void OnVibrationClick();
  // Shows the settings button.
  void ShowSettingsButton();
  // Hides the settings button and closes the panel.
  void HideSettingsButton();

  bool settingsOpened() const { return _settingsOpened; }

 protected:
  void Start() override { Init(); }

 private:
  Routine OpenClose(bool open);
  void SetAlphas(float k);
  bool _settingsOpened = false;
};
