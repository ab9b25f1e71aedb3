#include "ui/SettingsUI.h"

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Time.h"
#include "save/SaveLoadSystem.h"

void SettingsUI::Reflect(TypeBuilder<SettingsUI>& t) {
  t.Field("soundOn", &SettingsUI::soundOn)
      .Field("soundOff", &SettingsUI::soundOff)
      .Field("vibrationOn", &SettingsUI::vibrationOn)
      .Field("vibrationOff", &SettingsUI::vibrationOff)
      .Field("soundButton", &SettingsUI::soundButton)
      .Field("vibrationButton", &SettingsUI::vibrationButton)
      .Field("settings", &SettingsUI::settings)
      .Field("sound", &SettingsUI::sound)
      .Field("vibration", &SettingsUI::vibration);
  t.Operation("Init", &SettingsUI::Init)
      .Operation("OnClickOnSettings", &SettingsUI::OnClickOnSettings)
      .Operation("OnSoundClick", &SettingsUI::OnSoundClick)
      .Operation("OnVibrationClick", &SettingsUI::OnVibrationClick)
      .Operation("ShowSettingsButton", &SettingsUI::ShowSettingsButton)
      .Operation("HideSettingsButton", &SettingsUI::HideSettingsButton);
}

void SettingsUI::Init() {
  const SettingsData& saved = SLS::Data().Settings;
  if (Image* icon = sound.Get()) icon->SetSprite(saved.SoundEnabled.Value() ? soundOn : soundOff);
  if (Image* icon = vibration.Get()) icon->SetSprite(saved.VibrationEnabled.Value() ? vibrationOn : vibrationOff);
}

void SettingsUI::OnClickOnSettings() {
  _settingsOpened = !_settingsOpened;
  // A fade still under way would otherwise write the same alphas in turn with the new one. The new
  // fade begins at its own end of the range, not at the current alpha.
  StopAllCoroutines();
  StartCoroutine(OpenClose(_settingsOpened));
}

void SettingsUI::OnSoundClick() {
  // A reference into the save data: a copy would flip here and leave the stored flag as it was.
  StoredValue<bool>& flag = SLS::Data().Settings.SoundEnabled;
  bool on = !flag.Value();
  flag.SetValue(on);
  if (Image* icon = sound.Get()) icon->SetSprite(on ? soundOn : soundOff);
}

void SettingsUI::OnVibrationClick() {
  StoredValue<bool>& flag = SLS::Data().Settings.VibrationEnabled;
  bool on = !flag.Value();
  flag.SetValue(on);
  if (Image* icon = vibration.Get()) icon->SetSprite(on ? vibrationOn : vibrationOff);
  Haptics::SetEnabled(on);
}

void SettingsUI::ShowSettingsButton() {
  if (Image* button = settings.Get()) button->gameObject()->SetActive(true);
}

void SettingsUI::HideSettingsButton() {
  // _settingsOpened is left alone on purpose: if the panel was open, the next press only flips
  // the flag back and a second press is needed to show it again.
  if (Image* button = settings.Get()) button->gameObject()->SetActive(false);
  StopAllCoroutines();
  StartCoroutine(OpenClose(false));
}

void SettingsUI::SetAlphas(float k) {
  // Accepts null, which covers both an unset handle and a button whose object has no Image.
  auto fade = [k](Image* image) {
    if (image) image->color.a = k;
  };
  fade(sound.Get());
  fade(vibration.Get());
  if (Button* button = soundButton.Get()) fade(button->gameObject()->GetComponent<Image>());
  if (Button* button = vibrationButton.Get()) fade(button->gameObject()->GetComponent<Image>());
}

Routine SettingsUI::OpenClose(bool open) {
  // The object must be active before the fade in, or its alpha would change unseen.
  if (open)
    if (Button* button = vibrationButton.Get()) button->gameObject()->SetActive(true);
  // k follows t after it advanced, so the first frame already shows a little of the fade, and
  // the last may overshoot until the exact end value is written a frame later.
  for (float t = 0.0f; t < kFadeTime;) {
    t += Time::unscaledDeltaTime();
    // After 0.05 s of the 0.2 s, alpha is 0.25 when opening and 0.75 when closing.
    SetAlphas(open ? t / kFadeTime : 1.0f - t / kFadeTime);
    co_await NextFrame{};
  }
  SetAlphas(open ? 1.0f : 0.0f);
  // Switched off after the fade, so the button stays visible while it fades out.
  if (!open)
    if (Button* button = vibrationButton.Get()) button->gameObject()->SetActive(false);
}
