/*
 * Shows emoji over characters and a single phrase bubble in answer to rescue, fight, finish and
 * death events, plus a sleepy emoji after inactivity. The handlers and Update go through
 * TryShowEmoji and TryShowPhraze, which keep separate clocks and minimum delays. Update also times
 * how long the followed figure has stood still. A phrase plays as one coroutine that animates the
 * bubble and holds it above the bottom HUD bands. Static helpers express character positions and
 * the HUD's lower edge in canvas units.
 */
#include "ui/EmojiManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/CameraController.h"
#include "core/CoroutineTemplate.h"
#include "core/Extensions.h"
#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UILayout.h"
#include "game/GameC.h"
#include "squad/CharactersManager.h"
#include "ui/EmojiWidget.h"
#include "ui/HudBand.h"
#include "ui/PauseMenu.h"

void EmojiManager::Reflect(TypeBuilder<EmojiManager>& t) {
  ReflectSingleton(t);
  t.Field("cam", &EmojiManager::cam)
      .Field("canvasRT", &EmojiManager::canvasRT)
      .Field("emojiTemplate", &EmojiManager::emojiTemplate)
      .Field("minEmojiDelay", &EmojiManager::minEmojiDelay)
      .Field("inactiveTime", &EmojiManager::inactiveTime)
      .Field("needEmojiOnStart", &EmojiManager::needEmojiOnStart)
      .Field("startSprites", &EmojiManager::startSprites)
      .Field("rescueSprites", &EmojiManager::rescueSprites)
      .Field("reachFightSprites", &EmojiManager::reachFightSprites)
      .Field("reachFinishSprites", &EmojiManager::reachFinishSprites)
      .Field("deathSprites", &EmojiManager::deathSprites)
      .Field("inactiveSprites", &EmojiManager::inactiveSprites)
      .Field("phrazeRT", &EmojiManager::phrazeRT)
      .Field("phrazeLabel", &EmojiManager::phrazeLabel)
      .Field("rescueTexts", &EmojiManager::rescueTexts)
      .Field("reachFightTexts", &EmojiManager::reachFightTexts)
      .Field("deathTexts", &EmojiManager::deathTexts)
      .Field("minPhrazeDelay", &EmojiManager::minPhrazeDelay)
      .Field("sizeCurve", &EmojiManager::sizeCurve)
      .Field("eulerCurve", &EmojiManager::eulerCurve)
      .Field("alphaCurve", &EmojiManager::alphaCurve)
      .Field("fullPhrazeTime", &EmojiManager::fullPhrazeTime)
      .Field("maxEuler", &EmojiManager::maxEuler)
      .Field("hudRT", &EmojiManager::hudRT);
}

void EmojiManager::Start() {
  // Without these no emoji can show; the delays and phrases still work.
  const char* missing = !cam ? "cam" : !canvasRT ? "canvasRT" : !emojiTemplate ? "emojiTemplate" : nullptr;
  if (missing) Debug::LogError("EmojiManager on \"" + gameObject()->name + "\": " + missing + " is not set; no emoji");
}

void EmojiManager::OnEnable() {
  ListenWhileEnabled(PlayerCharacter::RescueAction(), &EmojiManager::OnRescue);
  ListenWhileEnabled(PlayerCharacter::ReachFightAction(), &EmojiManager::OnReachFight);
  ListenWhileEnabled(PlayerCharacter::ReachFinishAction(), &EmojiManager::OnReachFinish);
  ListenWhileEnabled(PlayerCharacter::DeathAction(), &EmojiManager::OnDeath);
  ListenWhileEnabled(PauseMenu::PausedAction(), &EmojiManager::OnPaused);
  SetBubbleScale(0.0f);
  // The leader is looked up when the half second ends, not when the wait is set up.
  if (needEmojiOnStart)
    CoroutineTemplate::WaitAndDoCoroutine(this, 0.5f, [this] { TryShowEmoji(LeadingPlayer(), startSprites, false); });
}

PlayerCharacter* EmojiManager::LeadingPlayer() {
  CharactersManager* books = OptionalManager<CharactersManager>();
  return books ? books->GetPlayerForCamera() : nullptr;
}

void EmojiManager::OnRescue(PlayerCharacter* character) {
  TryShowPhraze(rescueTexts);
  // Forced, so a rescue gets its emoji even right after another one; the phrase above has no such
  // override and may be dropped.
  TryShowEmoji(character, rescueSprites, true);
}

void EmojiManager::OnReachFight(PlayerCharacter* character) {
  // Used up even when the delays hold both back.
  if (wasReachFight) return;
  wasReachFight = true;
  TryShowPhraze(reachFightTexts);
  TryShowEmoji(character, reachFightSprites, false);
}

void EmojiManager::OnReachFinish(PlayerCharacter* character) {
  if (wasReachFinish) return;
  wasReachFinish = true;
  TryShowEmoji(character, reachFinishSprites, false);
}

void EmojiManager::OnDeath(PlayerCharacter* character) {
  TryShowPhraze(deathTexts);
  TryShowEmoji(character, deathSprites, true);
}

void EmojiManager::Update() {
  const float now = Time::time();
  PlayerCharacter* leader = LeadingPlayer();
  CharacterBase* followed = Followed(leader);
  // _stillSince moves forward on each frame where the figure is new or awake, so now minus
  // _stillSince is how long the same figure has been standing.
  if (followed != _stillFigure.Get() || LooksAwake(followed)) {
    _stillFigure = followed;
    _stillSince = now;
  }
  // A sleepy face over a figure that has started to move goes at once.
  if (EmojiWidget* sleepy = _sleepy.Get(); sleepy && LooksAwake(Followed(sleepy->characterBase()))) {
    sleepy->Dismiss();
    _sleepy = nullptr;
  }
  // Set by the first emoji attempt that gets past the delay, so dozing cannot begin before some
  // other emoji has had its turn.
  if (!wasInitialized) return;
  // Quietly: a test level may have no game controller, and this runs every frame.
  if (GameC* game = OptionalManager<GameC>(); game && game->isFinished()) return;
  if (!(lastEmojiTime < now - inactiveTime)) return;
  // Nobody dozes off on the move, nor the moment a runner is held up: the attempt waits until
  // the figure has stood a while.
  if (now - _stillSince < kStillBeforeDozing) return;
  // An attempt that passes the delay resets lastEmojiTime, so the next sleepy emoji is at least
  // another inactiveTime away. The widget is remembered so that Update can dismiss it when its
  // figure moves.
  if (EmojiWidget* widget = TryShowEmoji(leader, inactiveSprites, false)) _sleepy = widget;
}

// A null character stands for whichever one the camera follows, the same fallback
// GetCharacterPositionUI uses. The result is still null without a camera controller.
CharacterBase* EmojiManager::Followed(CharacterBase* character) {
  if (character) return character;
  CameraController* rig = OptionalManager<CameraController>();
  return rig ? rig->CurrentPlayerCharacter() : nullptr;
}

// The listed states count as awake at any speed; every other state is decided by the body. No
// character, no body or a kinematic body counts as still, and so does a speed of exactly 0.3.
bool EmojiManager::LooksAwake(const CharacterBase* character) {
  if (!character) return false;
  switch (character->CurrentState()) {
    case CharacterState::Fall:
    case CharacterState::Fly:
    case CharacterState::Swim:
    case CharacterState::Climb:
    case CharacterState::Fight:
    case CharacterState::FightWalk:
    case CharacterState::Dance:
    case CharacterState::Dead:
      return true;
    default:
      break;
  }
  // Running (or walking to its place at the arena) only shows in the body's speed: a runner held
  // back by the one in front stands still.
  constexpr float kStandingSpeed = 0.3f;
  const Rigidbody* body = character->rigidbody.Get();
  return body && !body->isKinematic() && Math::Magnitude(body->velocity()) > kStandingSpeed;
}

void EmojiManager::OnPaused(bool paused) {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) {
    // Added on the first pause event if the object has no group. A group that is already there
    // keeps its own blocksRaycasts, but its alpha becomes 1 on resuming, whatever it was before.
    group = gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
  }
  group->alpha = paused ? 0.0f : 1.0f;
}

// A zero size stands for no manager or no canvas, so check it before dividing by it.
Vector2 EmojiManager::GetCanvasSize() {
  EmojiManager* manager = OptionalManager<EmojiManager>();
  if (!manager || !manager->canvasRT) return Vector2(0.0f);
  return CanvasSizeOf(*manager->canvasRT->gameObject(), World::Current().screenSize);
}

// Infinity means there is no ceiling: no manager, canvas or HUD, or no usable screen rectangle for
// the HUD.
float EmojiManager::BubbleCeiling() {
  EmojiManager* manager = OptionalManager<EmojiManager>();
  if (!manager || !manager->canvasRT || !manager->hudRT) return std::numeric_limits<float>::infinity();
  const Vector2 screen = World::Current().screenSize;
  UIRect hud;
  if (screen.y <= 0.0f || !ScreenRectOf(*manager->hudRT->gameObject(), screen, hud))
    return std::numeric_limits<float>::infinity();
  const Vector2 canvas = CanvasSizeOf(*manager->canvasRT->gameObject(), screen);
  // Converts pixels to canvas units: a HUD edge at 1800 on a screen 2000 high, with a canvas 1000
  // high, gives 900.
  return hud.min.y / screen.y * canvas.y;
}

// Null means the emoji was held back or could not be made. With minEmojiDelay 3 and the last emoji
// at 10, an unforced call at 12 returns null and leaves the clock alone. A forced call at 12 goes
// through and moves the clock to 12, so unforced ones then wait until after 15.
EmojiWidget* EmojiManager::TryShowEmoji(CharacterBase* character, const std::vector<std::string>& list, bool forced) {
  const float now = Time::time();
  if (!(lastEmojiTime < now - minEmojiDelay) && !forced) return nullptr;
  wasInitialized = true;
  lastEmojiTime = now;
  if (!emojiTemplate || !canvasRT) return nullptr;  // a level without emoji pictures still keeps the times
  GameObject* copy = Instantiate(emojiTemplate, &canvasRT->transform());
  EmojiWidget* widget = copy ? copy->GetComponent<EmojiWidget>() : nullptr;
  if (!widget) {
    Debug::LogError("EmojiManager on \"" + gameObject()->name + "\": emojiTemplate carries no EmojiWidget");
    // The copy already hangs under the canvas, so it has to be removed rather than just forgotten.
    if (copy) World::Current().Destroy(copy);
    return nullptr;
  }
  widget->Show(Extensions::GetRandom(list), character);
  return widget;
}

// A phrase that comes too early is dropped, not queued. The delay counts from the start of the
// last phrase, so the running check is what prevents overlap when minPhrazeDelay is shorter than
// fullPhrazeTime.
void EmojiManager::TryShowPhraze(const std::vector<std::string>& list) {
  if (lastPhrazeTime > Time::time() - minPhrazeDelay || _phrazeRoutine.IsRunning()) return;
  _phrazeRoutine = StartCoroutine(ShowPhrazeRoutine(Extensions::GetRandom(list)));
}

void EmojiManager::SetBubbleScale(float scale) {
  if (RectTransform* bubble = phrazeRT.Get()) bubble->transform().SetLocalScale(Vector3(scale));
}

// Finds how far the bubble dips below its pivot at the worst moment of the animation, trying its
// four corners at each sampled step. A corner at (-100, -20), unscaled and turned by 30 degrees,
// lies at -50 - 17.3, a reach of about 67. Starting from zero, the result is never negative.
float EmojiManager::PhrazeReachBelowPivot() const {
  const RectTransform* bubble = phrazeRT.Get();
  const GameObject* parent = bubble ? bubble->gameObject()->parent() : nullptr;
  if (!parent) return 0.0f;
  const UIRect box = bubble->LocalRect(CanvasSizeOf(*parent, World::Current().screenSize));
  // The curves are sampled finely enough to catch the pop's peak; the gap above covers the rest.
  constexpr int kSamples = 200;
  float reach = 0.0f;
  for (int i = 0; i <= kSamples; ++i) {
    const float k = static_cast<float>(i) / kSamples;
    const float scale = sizeCurve.Evaluate(k);
    const float turn = eulerCurve.Evaluate(k) * maxEuler * Math::Deg2Rad;
    const float s = std::sin(turn), c = std::cos(turn);
    for (float x : {box.min.x, box.max.x})
      for (float y : {box.min.y, box.max.y}) reach = std::max(reach, -scale * (x * s + y * c));
  }
  return reach;
}

void EmojiManager::KeepPhrazeAboveBottomBands(float reach) {
  RectTransform* bubble = phrazeRT.Get();
  GameObject* parent = bubble ? bubble->gameObject()->parent() : nullptr;
  if (!parent) return;
  // The resting height is read once, before the first write below. Reading it again later would
  // take an already lifted position for the resting one.
  if (!_phrazeRestKnown) {
    _phrazeRestY = bubble->anchoredPosition.y;
    _phrazeRestKnown = true;
  }
  constexpr float kGap = 12.0f;  // canvas units between the bubble and the band under it
  const Vector2 screen = World::Current().screenSize;
  const Vector2 units = CanvasSizeOf(*parent, screen);
  const float bandsTop = HudBand::BottomBandsTop(screen);
  float y = _phrazeRestY;
  UIRect area;
  if (bandsTop > 0.0f && units.y > 0.0f && ScreenRectOf(*parent, screen, area) && area.size().y > 0.0f) {
    // Where the pivot sits over the parent's bottom with no anchored position, and where it must.
    const float pivotBase = bubble->PivotInParent(UIRect{Vector2(0.0f), units}).y - bubble->anchoredPosition.y;
    // The band's top in parent units, plus the gap and the reach. With a band top at 300 pixels, a
    // parent 2000 pixels and 1000 units high starting at 0, and a reach of 68, this is 150 + 12 +
    // 68 = 230. A pivotBase of 200 then needs y to be at least 30.
    const float lowest = (bandsTop - area.min.y) * units.y / area.size().y + kGap + reach;
    // The bands can only raise the bubble; once they shrink or vanish, y falls back towards its
    // resting value.
    y = std::max(y, lowest - pivotBase);
  }
  bubble->anchoredPosition.y = y;
}

// The text is taken by value so that the coroutine owns it across its suspensions.
Routine EmojiManager::ShowPhrazeRoutine(std::string phrazeText) {
  lastPhrazeTime = Time::time();
  if (phrazeLabel) phrazeLabel->SetText(phrazeText);
  SetBubbleScale(0.0f);
  // Measured once for the whole phrase: using the largest reach throughout keeps the bubble from
  // bobbing as its scale and turn change.
  const float reach = PhrazeReachBelowPivot();
  for (float t = 0.0f; t < fullPhrazeTime; t += Time::deltaTime()) {
    float k = t / fullPhrazeTime;
    // Placed every frame: the hint's wrapped height and the screen may change under it.
    KeepPhrazeAboveBottomBands(reach);
    SetBubbleScale(sizeCurve.Evaluate(k));
    if (RectTransform* bubble = phrazeRT.Get())
      bubble->transform().SetLocalRotation(Math::Euler(0.0f, 0.0f, eulerCurve.Evaluate(k) * maxEuler));
    // Only alpha follows the curve; the label's own colour is replaced with white.
    if (phrazeLabel) phrazeLabel->color = Color(1.0f, 1.0f, 1.0f, alphaCurve.Evaluate(k));
    co_await NextFrame{};
  }
  SetBubbleScale(0.0f);
  _phrazeRoutine = {};
}

// Maps the character's screen pixels onto the canvas by proportion: x 540 on a view 1080 wide,
// with a canvas 720 wide, gives 360. Without a camera, a character or a usable view size the
// answer is the canvas centre; without a manager or canvas it is the origin.
Vector2 EmojiManager::GetCharacterPositionUI(CharacterBase* characterBase) {
  EmojiManager* manager = OptionalManager<EmojiManager>();
  if (!manager || !manager->canvasRT) return {0.0f, 0.0f};
  const Camera* camera = manager->cam.Get();
  Vector2 canvas = CanvasSizeOf(*manager->canvasRT->gameObject(), World::Current().screenSize);
  if (!characterBase)
    if (CameraController* rig = OptionalManager<CameraController>()) characterBase = rig->CurrentPlayerCharacter();
  if (!camera || !characterBase) return canvas * 0.5f;
  Vector3 screen = camera->WorldToScreenPoint(characterBase->transform().position());
  float w = camera->pixelWidth(), h = camera->pixelHeight();
  if (w <= 0.0f || h <= 0.0f) return canvas * 0.5f;
  return {screen.x / w * canvas.x, screen.y / h * canvas.y};
}
