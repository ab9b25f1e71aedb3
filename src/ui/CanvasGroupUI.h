#pragma once
// A screen that fades in and out as a whole through the fading group on its object: shown, it
// becomes active and its alpha rises to 1; hidden, the alpha falls to 0 and the object goes
// inactive. A new fade starts from whatever alpha the group has now.
#include "engine/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

class CanvasGroupUI : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasGroupUI>& t);

  float fadeTime = 0.2f;  // set per scene: seconds of a fade

  // Activates the screen and fades it in.
  virtual void Show();
  // Fades the screen out, then deactivates it.
  virtual void Hide();

  // The fading group of this object, or null when the scene gave it none.
  CanvasGroup* group();

 protected:
  template <class T>
  static void ReflectScreen(TypeBuilder<T>& t) {
    float T::*fade = &T::fadeTime;
    t.Field("fadeTime", fade).Operation("Show", &CanvasGroupUI::Show).Operation("Hide", &CanvasGroupUI::Hide);
  }
  void Awake() override;

 private:
  void FadeTo(float alpha);
  Handle<CanvasGroup> _group;
  bool _lookedUp = false;
};
