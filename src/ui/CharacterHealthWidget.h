#pragma once
// One fighter's widget in the fight HUD. It shows no amount: every health change above zero
// flashes it, and at zero it shows the dead mark and dims its picture.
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
  Handle<Image> dead;
  float blinkTime = 0.0f;  // seconds, each half of a flash
  Color colorBlinkMax{1.0f, 1.0f, 1.0f, 1.0f};

  // Binds the widget to a character (null binds nothing), leaving the one it showed before.
  void Initiate(CharacterBase* characterBase);

  CharacterBase* characterBase() const { return _characterBase.Get(); }

 protected:
  void OnDisable() override;

 private:
  void OnHealthChanged();

  Handle<CharacterBase> _characterBase;  // not owned
  RoutineHandle _blinkRoutineHandle;
};
