#pragma once
// The squad's emoji and phrases: a picture bubble pops up over a character that is freed, reaches
// the arena or the finish, or dies, and now and then over the leader when nothing happens; some
// of these also say a short line in the one speech bubble. Delays keep them from piling up.
// Beside that: the sleepy face of inactivity shows only over a figure standing still (and goes
// the moment it moves), no bubble rises into the top bar, the speech bubble keeps above the
// HUD's bottom bands (the hint line, however many lines it wraps to), and nothing shows through
// the pause.
#include <string>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"
#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class EmojiWidget;

class EmojiManager : public BehaviourSingleton<EmojiManager> {
 public:
  static void Reflect(TypeBuilder<EmojiManager>& t);

  // Set per scene.
  Handle<Camera> cam;
  Handle<RectTransform> canvasRT;  // parent of every widget; its size is the canvas size
  PrefabRef emojiTemplate;         // carries an EmojiWidget
  float minEmojiDelay = 2.0f;      // seconds between the starts of two emoji that are not forced
  float inactiveTime = 8.0f;       // seconds without an emoji before an inactivity emoji
  bool needEmojiOnStart = true;
  std::vector<std::string> startSprites, rescueSprites, reachFightSprites, reachFinishSprites, deathSprites,
      inactiveSprites;
  Handle<RectTransform> phrazeRT;  // the speech bubble
  Handle<Text> phrazeLabel;
  std::vector<std::string> rescueTexts, reachFightTexts, deathTexts;
  float minPhrazeDelay = 4.0f;     // seconds between the starts of two phrases
  AnimationCurve sizeCurve, eulerCurve, alphaCurve;  // over the phrase, 0..1
  float fullPhrazeTime = 2.0f;     // seconds
  float maxEuler = 0.0f;           // degrees at a curve value of 1
  // Beside the occasions: bubbles stay below the bottom edge of this rectangle, the top bar of
  // the screen (the level label); may be absent.
  Handle<RectTransform> hudRT;

  // The character's position in canvas units (the camera's player when it is null or gone);
  // the canvas centre when there is nobody to follow or no manager.
  static Vector2 GetCharacterPositionUI(CharacterBase* characterBase);
  // The height in canvas units no bubble rises above: the bottom of hudRT; unbounded without it.
  static float BubbleCeiling();
  // The size of the canvas the bubbles are laid out on, in its units; zero without a manager.
  static Vector2 GetCanvasSize();
  // Whether the figure is doing something a sleepy face would belie: moving (running, falling,
  // flying, swimming, climbing, walking up to a fight), fighting, dancing, or dead. Null (no one
  // to follow) is not.
  static bool LooksAwake(const CharacterBase* character);

  // Shows an emoji from `list` over the character unless one started less than minEmojiDelay
  // ago; forced emoji always show. Returns the new widget, or null.
  EmojiWidget* TryShowEmoji(CharacterBase* character, const std::vector<std::string>& list, bool forced);
  // Says a line from `list` unless a phrase is showing or one started less than minPhrazeDelay ago.
  void TryShowPhraze(const std::vector<std::string>& list);

  // Seconds the figure must have stood before the inactivity emoji may show over it.
  static constexpr float kStillBeforeDozing = 1.0f;

  // Whether an emoji has shown (inactivity emoji wait for it).
  bool WasInitialized() const { return wasInitialized; }
  // Whether the speech bubble is saying something now.
  bool IsPhrazeShowing() const { return _phrazeRoutine.IsRunning(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OnRescue(PlayerCharacter* character);
  void OnReachFight(PlayerCharacter* character);
  void OnReachFinish(PlayerCharacter* character);
  void OnDeath(PlayerCharacter* character);
  static PlayerCharacter* LeadingPlayer();
  // The figure a bubble given `character` follows: it, or else the camera's player.
  static CharacterBase* Followed(CharacterBase* character);
  // The pause hides every bubble and the speech bubble, which would show through its panel.
  void OnPaused(bool paused);
  Routine ShowPhrazeRoutine(std::string phrazeText);
  void SetBubbleScale(float scale);
  // How far below its pivot, in its parent's units, the speech bubble reaches at the most of its
  // show: popped past full size and turned.
  float PhrazeReachBelowPivot() const;
  // Raises the speech bubble from where the scene put it as far as it takes for a bubble that
  // reaches `reach` below its pivot to stay clear of the bottom bands on today's screen.
  void KeepPhrazeAboveBottomBands(float reach);

  bool wasInitialized = false;  // set by the first emoji
  bool wasReachFight = false;   // the arena and the finish show once
  bool wasReachFinish = false;
  float lastEmojiTime = -9999.0f;  // game time
  float lastPhrazeTime = -9999.0f;
  RoutineHandle _phrazeRoutine;
  float _phrazeRestY = 0.0f;      // the speech bubble's height as the scene put it
  bool _phrazeRestKnown = false;  // read at the first phrase
  Handle<EmojiWidget> _sleepy;  // the inactivity bubble showing, if any; the widget owns itself
  Handle<CharacterBase> _stillFigure;  // the figure the sleepy face would follow; not owned
  float _stillSince = 0.0f;           // game time it last moved (or became that figure)
};
