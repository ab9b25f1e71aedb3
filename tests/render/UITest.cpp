// The user-interface layer: layout of anchored rectangles on a scaled canvas, the pointer event
// system, buttons, text fields, fading groups and text layout.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/PointerTracker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DebugLogWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace {

// A canvas at 1280 x 720 (scale 1) and helpers to add elements under it.
struct UIFixture : ::testing::Test {
  World world;
  EventSystem events;
  GameObject* canvas = nullptr;
  // gtest runs this before each test on a new fixture, so no elements or pointer state carry over.
  // The screen size is set here because layout and hit tests are worked out from it.
  void SetUp() override {
    world.screenSize = {1280, 720};
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Anchors are fractions of the parent's rectangle, from (0, 0) at the bottom left to (1, 1) at
  // the top right, and the size is added to the span between them. Anchors {0, 0} and {1, 1} with
  // size {0, 0} therefore fill the parent, while equal anchors give an element of exactly that
  // size. The parent owns the new object; the returned pointer is for use only.
  GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                      Vector2 size) {
    GameObject* o = parent->AddChild(GameObject::CreateDetached(name));
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  // The result points into the given vector, so it is good only while that vector lives unchanged.
  // It is null when the object has no entry.
  const UIElement* Find(const std::vector<UIElement>& all, const GameObject* o) {
    for (auto& e : all)
      if (e.object == o) return &e;
    return nullptr;
  }
  // One frame with the pointer held or not at `p`.
  void Pointer(bool held, Vector2 p) {
    // The new pointer state must be in place before Process compares it with the last one. A press
    // is the change from not held to held, so two calls in a row with held set are one press
    // followed by a drag.
    ApplyPointer(world.pointer, held, p);
    events.Process(world);
    world.Frame(1 / 60.f);
  }
};

// Keeps the events in order of arrival, so a test can compare the whole sequence and also catch
// extra or missing ones. Drag deltas are summed to give the total movement.
struct RecordingReceiver : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
  std::vector<std::string> got;
  Vector2 dragged{0.0f};
  void OnPointerDown(PointerEventData&) override { got.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { got.push_back("up"); }
  void OnDrag(PointerEventData& e) override {
    got.push_back("drag");
    dragged += e.delta;
  }
};

TEST_F(UIFixture, AnchorsPivotPositionScaleAndRotationPlaceTheRectangle) {
  struct Case {
    Vector2 anchorMin, anchorMax, pos, size, pivot, scale;
    float rotation;
    Vector2 expectMin, expectMax;  // on screen, axis-aligned cases only
  };
  const Case cases[] = {
      // Centred 200 x 100 box.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {1, 1}, 0, {540, 310}, {740, 410}},
      // Top-right corner, pivot at its own top-right, pulled 20 px in.
      {{1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1, 1}, {1, 1}, 0, {1160, 650}, {1260, 700}},
      // Stretched across the bottom, 40 px margins, 80 tall.
      {{0, 0}, {1, 0}, {0, 40}, {-80, 80}, {0.5f, 0}, {1, 1}, 0, {40, 40}, {1240, 120}},
      // Scaled twice about its centre.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f}, {2, 2}, 0, {540, 260}, {740, 460}},
      // A quarter turn swaps its width and height on screen.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {1, 1}, 90, {590, 260}, {690, 460}},
  };
  for (const Case& c : cases) {
    GameObject* o = Element(canvas, "box", c.anchorMin, c.anchorMax, c.pos, c.size);
    o->GetComponent<RectTransform>()->pivot = c.pivot;
    o->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
    o->transform().SetLocalEulerAngles({0, 0, c.rotation});
    o->AddComponent<Image>();
    auto all = CollectUI(world, world.screenSize);
    const UIElement* e = Find(all, o);
    ASSERT_TRUE(e);
    Vector2 a = e->LocalToScreen(e->rect.min), b = e->LocalToScreen(e->rect.max);
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    EXPECT_NEAR(lo.x, c.expectMin.x, 1e-3f);
    EXPECT_NEAR(lo.y, c.expectMin.y, 1e-3f);
    EXPECT_NEAR(hi.x, c.expectMax.x, 1e-3f);
    EXPECT_NEAR(hi.y, c.expectMax.y, 1e-3f);
    // The same box measured on its own, as the HUD's bands are, and a child inside it.
    UIRect measured;
    ASSERT_TRUE(ScreenRectOf(*o, world.screenSize, measured));
    EXPECT_NEAR(glm::length(measured.min - lo) + glm::length(measured.max - hi), 0.0f, 1e-3f);
    GameObject* inner = Element(o, "inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ASSERT_TRUE(ScreenRectOf(*inner, world.screenSize, measured));
    EXPECT_NEAR(glm::length(measured.min - lo) + glm::length(measured.max - hi), 0.0f, 1e-3f) << "a stretched child covers it";
    world.DestroyImmediate(o);
  }
  UIRect none;
  EXPECT_FALSE(ScreenRectOf(*GameObject::Create("NotOnACanvas"), world.screenSize, none));
}

TEST_F(UIFixture, CanvasScalesWithTheScreenAndChildrenFollowTheirParent) {
  canvas->GetComponent<Canvas>()->referenceResolution = {640, 360};
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0;  // width decides: 1280 / 640 = 2
  GameObject* panel = Element(canvas, "panel", {0, 0}, {0, 0}, {100, 50}, {200, 100});
  // With its pivot at the bottom left, the panel spans x 100 to 300 and y 50 to 150 in canvas
  // units. The child is anchored to the corner (300, 150).
  panel->GetComponent<RectTransform>()->pivot = {0, 0};
  GameObject* child = Element(panel, "child", {1, 1}, {1, 1}, {0, 0}, {10, 10});
  child->AddComponent<Image>();
  auto all = CollectUI(world, world.screenSize);
  const UIElement* e = Find(all, child);
  ASSERT_TRUE(e);
  Vector2 centre = e->LocalToScreen({0, 0});  // the child's pivot: the panel's top-right corner
  EXPECT_NEAR(centre.x, (100 + 200) * 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, (50 + 100) * 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(e->canvasScale, 2.0f);
  // Halfway between matching width (x2) and height (x1 at 360 -> 720? no: 720 / 360 = 2) stays 2;
  // a screen of other proportions blends geometrically.
  Canvas& c = *canvas->GetComponent<Canvas>();
  c.matchWidthOrHeight = 0.5f;
  // The width ratio is 1280 / 640 = 2 and the height ratio 1440 / 360 = 4. The expected blend is
  // their geometric mean, about 2.83, not the average 3.
  EXPECT_NEAR(c.ScaleFactor({1280, 1440}), std::sqrt(2.0f * 4.0f), 1e-4f);
}

// A phone's notch and home bar: an element marked SafeArea is laid out inside what the insets
// leave, and so are its children; an unmarked sibling (a backdrop) still covers the screen.
// Insets are screen pixels, whatever the canvas's scale; bad ones count as none or are capped.
TEST_F(UIFixture, SafeAreaElementsKeepClearOfTheInsetsAndTheirSiblingsDoNot) {
  struct Case {
    const char* what;
    Vector2 screen;
    ScreenInsets insets;
    Vector2 cornerMin, cornerMax;  // the marked top-left box on screen
    Vector2 stretchMin, stretchMax;  // the marked box stretched over its parent
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"no insets", {1280, 720}, {}, {10, 610}, {110, 710}, {0, 0}, {1280, 720}},
      {"a notch on the left, a home bar", {1280, 720}, {40, 0, 20, 16}, {50, 610}, {150, 710}, {40, 16}, {1260, 720}},
      {"upright: a notch on top", {1280, 720}, {0, 44, 0, 0}, {10, 566}, {110, 666}, {0, 0}, {1280, 676}},
      // The canvas is twice the reference here: the box and its margin double, the insets do not.
      {"a canvas at scale 2", {2560, 1440}, {40, 30, 0, 0}, {60, 1190}, {260, 1390}, {40, 0}, {2560, 1410}},
      {"bad insets: not a number, below zero, more than a quarter of the side", {1280, 720}, {nan, 10000, -5, 0},
       {10, 430}, {110, 530}, {0, 0}, {1280, 540}},
  };
  GameObject* backdrop = Element(canvas, "backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  backdrop->AddComponent<Image>();
  GameObject* corner = Element(canvas, "corner", {0, 1}, {0, 1}, {10, -10}, {100, 100});
  corner->GetComponent<RectTransform>()->pivot = {0, 1};
  corner->AddComponent<SafeArea>();
  corner->AddComponent<Image>();
  GameObject* label = Element(corner, "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Image>();
  GameObject* stretch = Element(canvas, "stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  stretch->AddComponent<SafeArea>();
  stretch->AddComponent<Image>();
  auto box = [&](const std::vector<UIElement>& all, const GameObject* o) {
    const UIElement* e = Find(all, o);
    EXPECT_TRUE(e);
    if (!e) return UIRect{};
    Vector2 a = e->LocalToScreen(e->rect.min), b = e->LocalToScreen(e->rect.max);
    return UIRect{glm::min(a, b), glm::max(a, b)};
  };
  auto expectBox = [](const UIRect& got, Vector2 min, Vector2 max, const char* name) {
    EXPECT_NEAR(got.min.x, min.x, 1e-3f) << name;
    EXPECT_NEAR(got.min.y, min.y, 1e-3f) << name;
    EXPECT_NEAR(got.max.x, max.x, 1e-3f) << name;
    EXPECT_NEAR(got.max.y, max.y, 1e-3f) << name;
  };
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0;  // width decides the scale
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.screenSize = c.screen;
    world.safeInsets = c.insets;
    auto all = CollectUI(world, c.screen);
    expectBox(box(all, corner), c.cornerMin, c.cornerMax, "corner");
    expectBox(box(all, label), c.cornerMin, c.cornerMax, "the corner's child");
    expectBox(box(all, stretch), c.stretchMin, c.stretchMax, "stretch");
    expectBox(box(all, backdrop), {0, 0}, c.screen, "backdrop");
    float scale = c.screen.x / 1280.0f;
    Vector2 size = CanvasSizeOf(*stretch, c.screen) * scale;
    EXPECT_NEAR(size.x, c.stretchMax.x - c.stretchMin.x, 1e-3f);
    EXPECT_NEAR(size.y, c.stretchMax.y - c.stretchMin.y, 1e-3f);
  }
  // A switched-off mark lays the element out as any other.
  world.screenSize = {1280, 720};
  world.safeInsets = {40, 44, 20, 16};
  corner->GetComponent<SafeArea>()->SetEnabled(false);
  expectBox(box(CollectUI(world, world.screenSize), corner), {10, 610}, {110, 710}, "unmarked corner");
}

TEST_F(UIFixture, PointerDownDragAndUpGoToTheTopmostReceiverOnly) {
  // Fills the canvas, so a press that misses the front element still has a receiver to land on.
  GameObject* back = Element(canvas, "back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back->AddComponent<Image>();
  auto* backReceiver = back->AddComponent<RecordingReceiver>();
  // Covers x 590 to 690 and y 310 to 410, added after the back element and so lying above it.
  GameObject* front = Element(canvas, "front", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The receiver sits on the parent of the graphic that is hit.
  auto* frontReceiver = front->AddComponent<RecordingReceiver>();
  GameObject* icon = Element(front, "icon", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  icon->AddComponent<Image>();

  // The hit graphic is the icon, which has no handler; the event climbs to the nearest ancestor
  // that has one.
  Pointer(true, {640, 360});
  Pointer(true, {700, 380});  // dragged off the front element: drags still go to it
  Pointer(false, {700, 380});
  // One drag only: the press reports no movement, and the release happens where the pointer
  // already was.
  EXPECT_EQ(frontReceiver->got, (std::vector<std::string>{"down", "drag", "up"}));
  // From (640, 360) to (700, 380).
  EXPECT_EQ(frontReceiver->dragged, Vector2(60, 20));
  EXPECT_TRUE(backReceiver->got.empty());

  Pointer(true, {100, 100});  // only the back is there
  Pointer(false, {100, 100});
  // The pointer did not move between press and release, so no drag is reported.
  EXPECT_EQ(backReceiver->got, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UIFixture, GroupsThatDoNotBlockRaycastsLetThePointerThroughAndNonTargetsAreSkipped) {
  GameObject* back = Element(canvas, "back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back->AddComponent<Image>();
  auto* backReceiver = back->AddComponent<RecordingReceiver>();
  GameObject* overlay = Element(canvas, "overlay", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  overlay->AddComponent<Image>();
  overlay->AddComponent<RecordingReceiver>();
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // The topmost element, but not a raycast target, so it must never take the hit from what lies
  // below.
  GameObject* label = Element(canvas, "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->raycastTarget = false;

  // From the top down: the label is skipped as a non-target, the overlay because its group lets
  // rays through, and the back is hit.
  EXPECT_EQ(events.RaycastTopmost(world, {10, 10}), back);
  Pointer(true, {10, 10});
  EXPECT_EQ(backReceiver->got.size(), 1u);
  // The overlay becomes solid again, which shows that the group's flag, not the overlay's place in
  // the order, let the pointer through.
  group->blocksRaycasts = true;
  EXPECT_EQ(events.RaycastTopmost(world, {10, 10}), overlay);
  overlay->SetActive(false);
  // An inactive element is not hit, even though its group blocks raycasts again.
  EXPECT_EQ(events.RaycastTopmost(world, {10, 10}), back);
}

// The hit test walks the canvases front to back and skips subtrees that let raycasts through; over
// a screen of points it must name what the listed layout's topmost target names.
TEST_F(UIFixture, FrontToBackHitTestAgreesWithTheListedLayoutEverywhere) {
  GameObject* back = Element(canvas, "back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back->AddComponent<Image>();
  // A see-through panel whose child is a target: the group lets the child's hits through too.
  GameObject* glass = Element(canvas, "glass", {0.1f, 0.1f}, {0.6f, 0.6f}, {0, 0}, {0, 0});
  glass->AddComponent<Image>();
  glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Element(glass, "glass child", {0, 0}, {1, 1}, {20, 20}, {-40, -40})->AddComponent<Image>();
  // A switched-off group blocks nothing; the panel and its turned, scaled child are targets.
  GameObject* panel = Element(canvas, "panel", {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {300, 200});
  panel->AddComponent<Image>();
  auto* off = panel->AddComponent<CanvasGroup>();
  off->blocksRaycasts = false;
  off->SetEnabled(false);
  GameObject* turned = Element(panel, "turned", {1, 1}, {1, 1}, {0, 0}, {120, 60});
  turned->AddComponent<Image>();
  turned->transform().SetLocalEulerAngles({0, 0, 30});
  turned->transform().SetLocalScale({1.5f, 0.8f, 1});
  // Not targets: a label, a switched-off image, a hidden object, a child outside its parent.
  GameObject* label = Element(panel, "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->raycastTarget = false;
  GameObject* dark = Element(canvas, "dark", {0.7f, 0}, {1, 0.5f}, {0, 0}, {0, 0});
  dark->AddComponent<Image>()->SetEnabled(false);
  GameObject* outside = Element(dark, "outside", {0, 1}, {0, 1}, {-50, 80}, {100, 100});
  outside->AddComponent<Image>();
  GameObject* hidden = Element(canvas, "hidden", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  // A strip kept inside the safe area, and two more canvases: one drawn over this one, one of
  // the same order made later (drawn after it), each with a narrow bar.
  GameObject* strip = Element(canvas, "strip", {0, 0.8f}, {1, 1}, {0, 0}, {0, 0});
  strip->AddComponent<SafeArea>();
  strip->AddComponent<Image>();
  GameObject* over = GameObject::Create("Over");
  over->AddComponent<Canvas>()->sortingOrder = 2;
  Element(over, "over bar", {0.4f, 0}, {0.45f, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
  GameObject* same = GameObject::Create("Same");
  same->AddComponent<Canvas>();
  Element(same, "same bar", {0, 0.45f}, {1, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
  world.safeInsets = {40, 44, 20, 16};

  int hits = 0;
  for (bool backOn : {true, false}) {
    back->SetActive(backOn);
    for (float x = 1; x < 1280; x += 23)
      for (float y = 1; y < 720; y += 17) {
        std::vector<UIElement> all = CollectUI(world, world.screenSize);
        const UIElement* listed = TopmostRaycastTarget(all, {x, y});
        GameObject* expected = listed ? listed->object : nullptr;
        GameObject* got = events.RaycastTopmost(world, {x, y});
        ASSERT_EQ(got, expected) << "at " << x << ", " << y << ": " << (got ? got->name : "nothing") << " instead of "
                                 << (expected ? expected->name : "nothing");
        hits += got && got != back;
      }
  }
  EXPECT_GT(hits, 100);  // the points met the panels, not only the backdrop
}

TEST_F(UIFixture, IdleFramesSkipTheHitTestButPressesSeeElementsThatAppearedMeanwhile) {
  GameObject* panel = Element(canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  panel->AddComponent<Image>();
  auto* receiver = panel->AddComponent<RecordingReceiver>();
  Pointer(false, {100, 100});  // a released pointer away from the panel
  EXPECT_FALSE(events.IsPointerOverUI(world));
  Pointer(false, {640, 360});  // moved over it: tested again
  EXPECT_TRUE(events.IsPointerOverUI(world));
  Pointer(false, {100, 100});
  EXPECT_FALSE(events.IsPointerOverUI(world));

  // The panel moves under the resting pointer; the press that follows finds it there.
  panel->GetComponent<RectTransform>()->anchoredPosition = {-540, -260};
  Pointer(false, {100, 100});
  Pointer(true, {100, 100});
  EXPECT_TRUE(events.IsPointerOverUI(world));
  EXPECT_TRUE(world.pointer.pressedOnUI);
  Pointer(true, {100, 100});  // held still: still over it
  EXPECT_TRUE(events.IsPointerOverUI(world));
  Pointer(false, {100, 100});
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UIFixture, AButtonClicksOnlyWhenReleasedOverItAndWhileInteractable) {
  GameObject* o = Element(canvas, "button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
  auto* image = o->AddComponent<Image>();
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = image;
  int clicks = 0;
  Connection onButtonOnClick = button->onClick.Connect([&] { ++clicks; });

  Pointer(true, {640, 360});
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->CurrentTint(), button->pressedColor);
  Pointer(false, {650, 370});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentTint(), button->normalColor);

  Pointer(true, {640, 360});
  Pointer(false, {10, 10});  // released elsewhere
  EXPECT_EQ(clicks, 1);

  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Pointer(true, {640, 360});
  Pointer(false, {640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentTint(), button->disabledColor);
  group->interactable = true;
  button->interactable = false;
  Pointer(true, {640, 360});
  Pointer(false, {640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, TextFieldTakesTypingAfterAPressFiltersItAndEndsOnReturn) {
  GameObject* o = Element(canvas, "field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  o->AddComponent<Image>();
  GameObject* textObject = Element(o, "text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Text* text = textObject->AddComponent<Text>();
  GameObject* hintObject = Element(o, "hint", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Text* hint = hintObject->AddComponent<Text>();
  auto* field = o->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hint;
  field->contentType = "integer";
  field->characterLimit = 4;
  std::vector<std::string> changes, ends;
  Connection onFieldOnValueChanged = field->onValueChanged.Connect([&](const std::string& s) { changes.push_back(s); });
  Connection onFieldOnEndEdit = field->onEndEdit.Connect([&](const std::string& s) { ends.push_back(s); });

  events.SubmitText("12");  // not focused yet: ignored
  EXPECT_EQ(field->text(), "");
  Pointer(true, {640, 360});
  Pointer(false, {640, 360});
  ASSERT_TRUE(field->isFocused());
  events.SubmitText("-1a2\n");  // a leading minus, digits; letters and controls dropped
  events.SubmitText("345");      // at most four characters
  EXPECT_EQ(field->text(), "-123");
  EXPECT_EQ(text->text, "-123");
  EXPECT_FALSE(hintObject->activeSelf());
  events.SubmitKey(UIKey::Backspace);
  EXPECT_EQ(field->text(), "-12");
  events.SubmitKey(UIKey::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"-12", "-123", "-12"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
  events.SubmitText("9");
  EXPECT_EQ(field->text(), "-12");

  // Pressing elsewhere also ends an edit.
  Pointer(true, {640, 360});
  Pointer(false, {640, 360});
  Pointer(true, {5, 5});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(UIFixture, GroupAlphasMultiplyDownTheTree) {
  GameObject* screen = Element(canvas, "screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Element(screen, "inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  inner->AddComponent<CanvasGroup>()->alpha = 0.4f;
  inner->AddComponent<Image>();
  auto all = CollectUI(world, world.screenSize);
  ASSERT_TRUE(Find(all, inner));
  // The element's own group counts as well as its ancestor's: 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(Find(all, inner)->alpha, 0.2f, 1e-6f);
}

TEST(Font, LaysOutDejaVuTextWithLineBreaksAndWrapping) {
  Font* font = Font::Get("DejaVuSans-Bold.ttf");
  ASSERT_TRUE(font) << "DejaVu fonts are installed by scripts/bootstrap (fonts-dejavu-core)";
  TextLayout one = font->Layout("Level 7", 32);
  EXPECT_EQ(one.glyphs.size(), 6u);  // the space has no quad
  EXPECT_GT(one.size.x, 32.0f);
  TextLayout twice = font->Layout("Level 7", 64);
  // Widths grow in proportion to the font size, within rounding.
  EXPECT_NEAR(twice.size.x, one.size.x * 2, 0.01f);
  TextLayout two = font->Layout("ab\ncd", 32);
  ASSERT_EQ(two.lineWidths.size(), 2u);
  // Height follows the number of lines, not the letters in them.
  EXPECT_NEAR(two.size.y, one.size.y * 2, 0.01f);
  // Glyphs keep the order of the text and the line break adds none, so index 2 is the "c" that
  // starts the second line. y grows upward.
  EXPECT_LT(two.glyphs[2].max.y, two.glyphs[0].min.y);  // the second line is below the first
  // The width of "Level 7" is too narrow for all three words and forces at least one break.
  TextLayout wrapped = font->Layout("one two three", 32, one.size.x);
  EXPECT_GT(wrapped.lineWidths.size(), 1u);
  EXPECT_EQ(wrapped.glyphs.size(), 11u);  // every letter kept, only spaces at breaks dropped
  for (float w : wrapped.lineWidths) EXPECT_LE(w, one.size.x);
  // Bytes that are not UTF-8 become one replacement glyph each, never a crash.
  EXPECT_EQ(DecodeUtf8(std::string("a\xff\xc3", 3)), (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD}));
  // The two bytes form one character: the low bits 0x03 shifted left by 6 give 0xC0, plus 0x29
  // makes 0xE9.
  EXPECT_EQ(DecodeUtf8("\xc3\xa9"), (std::vector<uint32_t>{0xE9}));
  // A missing font gives null rather than a substitute, so callers can tell.
  EXPECT_EQ(Font::Get("NoSuchFont.ttf"), nullptr);
}

TEST(DebugLogWindow, KeepsEntriesWithTheirCategoryAndColourUpToTheLimit) {
  World world;
  DebugLogWindow::Write("StartLevel", "Level_3", "Analytics", {0, 1, 0, 1});
  ASSERT_EQ(DebugLogWindow::Entries().size(), 1u);
  const DebugLogEntry& e = DebugLogWindow::Entries().front();
  EXPECT_EQ(e.key, "StartLevel");
  EXPECT_EQ(e.value, "Level_3");
  EXPECT_EQ(e.category, "Analytics");
  EXPECT_EQ(e.color, Color(0, 1, 0, 1));
  for (size_t i = 0; i < DebugLogWindow::kMaxEntries + 5; ++i) DebugLogWindow::Write("k", std::to_string(i), "c", {});
  EXPECT_EQ(DebugLogWindow::Entries().size(), DebugLogWindow::kMaxEntries);
  EXPECT_EQ(DebugLogWindow::Entries().front().value, "5");
}

}  // namespace
