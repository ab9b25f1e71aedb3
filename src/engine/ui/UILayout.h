#pragma once
// Lays out every active canvas into a flat list of graphics in draw order (back to front), with
// each one's placement on the screen. The renderer draws this list and the event system hits it
// from the front.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

class World;
class GameObject;
class Graphic;

struct UIElement {
  GameObject* object = nullptr;  // not owned; valid for the frame it was collected in
  Graphic* graphic = nullptr;    // not owned
  glm::mat3 toScreen{1.0f};      // element space (pivot at the origin, canvas units) to screen pixels
  UIRect rect;                   // the element's rectangle in element space
  float alpha = 1.0f;            // product of the enclosing groups' alphas
  bool blocksRaycasts = true;    // every enclosing group blocks raycasts
  bool interactable = true;      // every enclosing group is interactable
  float canvasScale = 1.0f;      // screen pixels per canvas unit

  // The screen point in element space.
  Vector2 ScreenToLocal(const Vector2& screenPoint) const;
  Vector2 LocalToScreen(const Vector2& local) const;
  bool Contains(const Vector2& screenPoint) const { return rect.Contains(ScreenToLocal(screenPoint)); }
};

// Every enabled graphic under an active canvas, back to front, for a screen of `screen` pixels;
// elements marked SafeArea inside what the world's safe insets leave of it.
std::vector<UIElement> CollectUI(const World& world, const Vector2& screen);

// The frontmost of `elements` (as CollectUI lists them) that takes raycasts under a screen point,
// or null: what a press there hits.
const UIElement* TopmostRaycastTarget(const std::vector<UIElement>& elements, const Vector2& screenPoint);

// The object of TopmostRaycastTarget(CollectUI(world, screen), screenPoint), found front to back
// without listing the elements (subtrees whose groups let raycasts through are not entered): the
// event system's hit test at a press and a release.
GameObject* TopmostRaycastObject(const World& world, const Vector2& screen, const Vector2& screenPoint);

// The size of the object's rectangle in canvas units on a screen of `screen` pixels: its canvas's
// root size, narrowed by every rectangle down to it; (0, 0) outside a canvas.
Vector2 CanvasSizeOf(const GameObject& object, const Vector2& screen);

// Where the object's rectangle lies on a screen of `screen` pixels (the bounds of its corners,
// its scale and turn and the safe area included), laid out as CollectUI lays it out, whether or
// not it is drawn; false outside a canvas. It allocates nothing.
bool ScreenRectOf(const GameObject& object, const Vector2& screen, UIRect& out);

// Whether `object` and all its ancestors' canvas groups allow interaction.
bool IsInteractableInHierarchy(const GameObject& object);
