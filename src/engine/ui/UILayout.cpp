#include "engine/ui/UILayout.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SafeArea.h"

namespace {
glm::mat3 Translate2D(const Vector2& t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
// The part of the screen the safe insets leave, in screen pixels.
UIRect SafeScreenRect(const World& world, const Vector2& screen) {
  ScreenInsets in = world.safeInsets.ClampedTo(screen);
  return {{in.left, in.bottom}, {screen.x - in.right, screen.y - in.top}};
}

// `parent` narrowed to the safe part of the screen, both in the parent's space.
UIRect WithinSafeArea(const UIRect& parent, const glm::mat3& parentToScreen, const UIRect& safe) {
  glm::mat3 toParent = glm::inverse(parentToScreen);
  glm::vec3 a = toParent * glm::vec3(safe.min, 1.0f), b = toParent * glm::vec3(safe.max, 1.0f);
  UIRect out{glm::max(parent.min, glm::min(Vector2(a), Vector2(b))),
             glm::min(parent.max, glm::max(Vector2(a), Vector2(b)))};
  out.max = glm::max(out.max, out.min);  // a parent wholly outside the safe part keeps no size
  return out;
}

glm::mat3 RotateScale2D(float radians, const Vector2& s) {
  float c = std::cos(radians), sn = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
  m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
  return m;
}

// One step down the tree: the child's rectangle inside its parent's (or, for a SafeArea element,
// inside the part of it that `safeScreen` leaves), and its own placement.
void StepInto(const GameObject& object, glm::mat3& toScreen, UIRect& rect, const UIRect& safeScreen) {
  // Objects without a RectTransform fill their parent.
  RectTransform fill;
  fill.Stretch();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) rt = &fill;
  UIRect within = rect;
  if (const SafeArea* safe = object.GetComponent<SafeArea>(); safe && safe->enabled())
    within = WithinSafeArea(rect, toScreen, safeScreen);
  const Transform& t = object.transform();
  float angle = Math::EulerAngles(t.localRotation()).z * Math::Deg2Rad;
  Vector3 s = t.localScale();
  toScreen = toScreen * Translate2D(rt->PivotInParent(within)) * RotateScale2D(angle, {s.x, s.y});
  rect = rt->LocalRect(within.size());
}

glm::mat3 CanvasToScreen(float scale) {
  glm::mat3 toScreen(1.0f);
  toScreen[0][0] = scale;
  toScreen[1][1] = scale;
  return toScreen;
}

struct Walk {
  std::vector<UIElement>& out;
  float canvasScale;
  UIRect safeScreen;

  void Visit(GameObject& object, const glm::mat3& parentToScreen, const UIRect& parentRect, float alpha,
             bool blocks, bool interactable, bool isRoot) {
    if (!object.activeSelf()) return;
    UIRect rect = parentRect;
    glm::mat3 toScreen = parentToScreen;
    if (!isRoot) StepInto(object, toScreen, rect, safeScreen);
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup* group) {
      if (!group->enabled()) return;
      alpha *= Math::Clamp01(group->alpha);
      blocks = blocks && group->blocksRaycasts;
      interactable = interactable && group->interactable;
    });
    object.ForEachComponent<Graphic>([&](Graphic* g) {
      if (!g->enabled()) return;
      UIElement e;
      e.object = &object;
      e.graphic = g;
      e.toScreen = toScreen;
      e.rect = rect;
      e.alpha = alpha;
      e.blocksRaycasts = blocks;
      e.interactable = interactable;
      e.canvasScale = canvasScale;
      out.push_back(e);
    });
    for (auto& child : object.children()) Visit(*child, toScreen, rect, alpha, blocks, interactable, false);
  }
};

// Walk's order backwards (children last to first, then the object's own graphics), stopping at
// the first raycast target under the point. A group that lets raycasts through does so for its
// whole subtree, so the walk leaves it out.
struct HitWalk {
  Vector2 point;
  UIRect safeScreen;

  GameObject* Visit(GameObject& object, const glm::mat3& parentToScreen, const UIRect& parentRect, bool isRoot) {
    if (!object.activeSelf()) return nullptr;
    bool blocks = true;
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup* group) {
      if (group->enabled() && !group->blocksRaycasts) blocks = false;
    });
    if (!blocks) return nullptr;
    UIElement here;
    here.toScreen = parentToScreen;
    here.rect = parentRect;
    if (!isRoot) StepInto(object, here.toScreen, here.rect, safeScreen);
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (GameObject* hit = Visit(**it, here.toScreen, here.rect, false)) return hit;
    // The object's graphics share its rectangle: one that takes raycasts is enough.
    bool target = false;
    object.ForEachComponent<Graphic>([&](const Graphic* g) { target = target || (g->enabled() && g->raycastTarget); });
    return target && here.Contains(point) ? &object : nullptr;
  }
};

// The canvases that lay out their trees (not those inside another canvas), back to front.
std::vector<Canvas*> RootCanvases(const World& world) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.Enlisted<Canvas>()) {
    // A canvas inside another canvas is laid out as part of it.
    GameObject* p = c->gameObject()->parent();
    if (p && p->GetComponentInParent<Canvas>()) continue;
    canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}
}  // namespace

Vector2 UIElement::ScreenToLocal(const Vector2& p) const {
  glm::vec3 l = glm::inverse(toScreen) * glm::vec3(p, 1.0f);
  return {l.x, l.y};
}

Vector2 UIElement::LocalToScreen(const Vector2& p) const {
  glm::vec3 s = toScreen * glm::vec3(p, 1.0f);
  return {s.x, s.y};
}

const UIElement* TopmostRaycastTarget(const std::vector<UIElement>& elements, const Vector2& p) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (it->Contains(p)) return &*it;
  }
  return nullptr;
}

std::vector<UIElement> CollectUI(const World& world, const Vector2& screen) {
  std::vector<UIElement> out;
  for (Canvas* c : RootCanvases(world)) {
    float scale = c->ScaleFactor(screen);
    UIRect root{{0.0f, 0.0f}, screen / scale};
    Walk walk{out, scale, SafeScreenRect(world, screen)};
    walk.Visit(*c->gameObject(), CanvasToScreen(scale), root, 1.0f, true, true, true);
  }
  return out;
}

GameObject* TopmostRaycastObject(const World& world, const Vector2& screen, const Vector2& screenPoint) {
  std::vector<Canvas*> canvases = RootCanvases(world);
  HitWalk walk{screenPoint, SafeScreenRect(world, screen)};
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    float scale = (*it)->ScaleFactor(screen);
    UIRect root{{0.0f, 0.0f}, screen / scale};
    if (GameObject* hit = walk.Visit(*(*it)->gameObject(), CanvasToScreen(scale), root, true)) return hit;
  }
  return nullptr;
}

Vector2 CanvasSizeOf(const GameObject& object, const Vector2& screen) {
  std::vector<const GameObject*> path;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) canvas = c;
    path.push_back(o);
  }
  if (!canvas) return {0.0f, 0.0f};
  // The outermost canvas lays everything out; its object is the root rectangle.
  while (path.back() != canvas->gameObject()) path.pop_back();
  float scale = canvas->ScaleFactor(screen);
  Vector2 size = screen / scale;
  // Sizes only: a SafeArea element's parent is taken to cover the screen, as it does in our HUDs.
  UIRect safe = World::HasCurrent() ? SafeScreenRect(World::Current(), screen) : UIRect{{0.0f, 0.0f}, screen};
  Vector2 cut = (screen - safe.size()) / scale;
  for (size_t i = path.size() - 1; i-- > 0;) {
    const SafeArea* marked = path[i]->GetComponent<SafeArea>();
    if (marked && marked->enabled()) size = glm::max(size - cut, Vector2(0.0f));
    if (const RectTransform* rt = path[i]->GetComponent<RectTransform>()) size = rt->SizeIn(size);
  }
  return size;
}

namespace {
// The outermost canvas at or above `object`.
const Canvas* OutermostCanvas(const GameObject& object) {
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) canvas = c;
  return canvas;
}

// Places `object` under `root` (the canvas's object) as the layout does, parents first; no
// allocation, so the HUD can be measured every frame.
void PlaceUnder(const GameObject& object, const GameObject& root, const UIRect& safeScreen, glm::mat3& toScreen,
                UIRect& rect) {
  if (&object == &root) return;
  PlaceUnder(*object.parent(), root, safeScreen, toScreen, rect);
  StepInto(object, toScreen, rect, safeScreen);
}
}  // namespace

bool ScreenRectOf(const GameObject& object, const Vector2& screen, UIRect& out) {
  const Canvas* canvas = OutermostCanvas(object);
  if (!canvas) return false;
  const float scale = canvas->ScaleFactor(screen);
  glm::mat3 toScreen = CanvasToScreen(scale);
  UIRect rect{{0.0f, 0.0f}, screen / scale};
  const UIRect safe = World::HasCurrent() ? SafeScreenRect(World::Current(), screen) : UIRect{{0.0f, 0.0f}, screen};
  PlaceUnder(object, *canvas->gameObject(), safe, toScreen, rect);
  out = {Vector2(1e9f), Vector2(-1e9f)};
  for (Vector2 corner : {rect.min, rect.max, Vector2(rect.min.x, rect.max.y), Vector2(rect.max.x, rect.min.y)}) {
    glm::vec3 p = toScreen * glm::vec3(corner, 1.0f);
    out.min = glm::min(out.min, Vector2(p.x, p.y));
    out.max = glm::max(out.max, Vector2(p.x, p.y));
  }
  return true;
}

// Climbs to the top of the hierarchy, starting with the object itself; one enabled group that is
// not interactable is enough to refuse.
bool IsInteractableInHierarchy(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}
