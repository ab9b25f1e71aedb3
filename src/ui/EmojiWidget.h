#pragma once
// One emoji bubble over a character: it pops in, follows the character across the canvas for a
// moment, pops out and destroys its own object (a copy of the emoji template).
#include <string>

#include "characters/CharacterBase.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class EmojiWidget : public Component {
 public:
  static void Reflect(TypeBuilder<EmojiWidget>& t);

  // Set per template.
  Handle<RectTransform> parentRT;  // follows the character; anchored at the canvas's lower left
  Handle<RectTransform> shellRT;   // the bubble inside it, scaled and slid in and out
  Handle<Image> emojiImage;
  float duration = 1.0f;           // seconds fully shown
  float durationShowHide = 0.2f;   // length of the pop-in, and again of the pop-out, in seconds
  float positionSmooth = 10.0f;    // follow rate, per second
  Vector3 positionHidden{0.0f};    // the shell's anchored position when hidden (x, y)
  Vector3 positionShown{0.0f};     // and when shown

  // Shows `sprite` ("" for none) over the character and starts the show routine.
  void Show(const std::string& sprite, CharacterBase* characterBase);
  // Takes the bubble away at once, wherever its show is, and removes the widget.
  void Dismiss();
  // How far the top of the shown bubble reaches above the follower's point, in canvas units.
  float BubbleReach() const;

  // The character followed; null once it is gone (the camera's player is followed then).
  CharacterBase* characterBase() const { return _characterBase.Get(); }
  // Whether the show routine is running.
  bool IsShowing() const { return _showRoutine.IsRunning(); }

 private:
  Routine ShowRoutine();
  // Moves parentRT a share k of the way to the character; k = -1 means positionSmooth x frame time.
  void ApplyPosition(CharacterBase* character, float k);
  void SetShell(float scale, const Vector2& position);
  // Puts the shell where the show has it, moved by the top bar's hold-down.
  void PlaceShell();

  // How far the bubble moves aside for each unit the top bar holds it down.
  static constexpr float kAsidePerUnitDown = 3.0f;

  Handle<CharacterBase> _characterBase;  // not owned
  RoutineHandle _showRoutine;
  float _shellScale = 0.0f;           // as the show routine last set them
  Vector2 _shellPosition{0.0f};
  Vector2 _ceilingOffset{0.0f};       // down (and aside) from there, out of the top bar
};
