#pragma once
// One fighter's widget in the fight HUD. It shows no amount: every health write above zero
// flashes it (a new write restarts the flash), and at zero it shows the dead mark and dims its
// picture for good. A fighter that dies some other way (or is taken from the level) is marked
// the frame it happens. It listens to one character at a time, and only while its object is
// active: hiding the widget drops the registration (the dead mark and the dimmed picture stay,
// until it is given a living character).
#include "characters/CharacterBase.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

class CharacterHealthWidget : public Component {
 public:
  static void Reflect(TypeBuilder<CharacterHealthWidget>& t);

  // Set per scene.
  Handle<Image> main;
  Handle<Image> blink;
  Handle<Image> dead;      // its object stays inactive until the character dies
  float blinkTime = 0.0f;  // seconds, each half of a flash
  Color colorBlinkMax{1.0f, 1.0f, 1.0f, 1.0f};

  // Binds the widget to a character (null binds nothing), leaving the one it showed before; a
  // character shows alive or dead as it is now.
  void Initiate(CharacterBase* characterBase);

  // The character shown, or null (never bound, or destroyed since).
  CharacterBase* characterBase() const { return _characterBase.Get(); }
  // Whether the widget listens to its character's health now.
  bool IsListening() const { return _healthChanged.connected() && _characterBase; }
  // Whether a flash is running.
  bool IsBlinking() const { return _blinkRoutineHandle.IsRunning(); }
  // Whether it shows the dead mark.
  bool ShowsDead() const { return _showsDead; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OnHealthChanged();
  void ShowDead();
  void ShowAlive();
  void StopListening();
  Routine BlinkRoutine();

  Handle<CharacterBase> _characterBase;  // not owned
  bool _bound = false;                   // given a character, which may since have been destroyed
  bool _showsDead = false;
  float _ownAlpha = 1.0f;                // the picture's alpha before the dead mark dimmed it
  Connection _healthChanged;             // to _characterBase->HealthChanged; ends with this widget
  RoutineHandle _blinkRoutineHandle;
};
