#include "app/GamePressPlacer.h"

#include <cmath>
#include <cstdio>

#include "core/OptionalManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/UILayout.h"
#include "ground/TapHallManager.h"

namespace {
// Recorded places keep four decimals (of a world unit, of an element's width and height): far
// below a pixel on any screen, and short to read.
constexpr float kDecimals = 1e4f;
// Projected points farther out than this are no place a pointer can be.
constexpr float kMaxPixels = 1e6f;

// Divided last, so the text of the float is the four decimals.
float Rounded(float v) { return std::round(v * kDecimals) / kDecimals; }

// The camera presses dig through: the dig controller's, else the main camera.
Camera* PressCamera() {
  if (TapHallManager* digger = OptionalManager<TapHallManager>(); digger && digger->mainCamera) return digger->mainCamera.Get();
  return Camera::main();
}

std::string Escaped(const std::string& name) {
  if (name.empty()) return "%";  // a word of its own (no escape is a lone %)
  std::string out;
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7f || c == '#' || c == '%' || c == '/' || c == '[' || c == ']') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

std::string GamePressPlacer::PathOf(const GameObject& object) {
  std::string path;
  for (const GameObject* o = &object; o; o = o->parent()) {
    const GameObject* parent = o->parent();
    const auto* siblings = parent ? &parent->children() : (o->scene() ? &o->scene()->roots() : nullptr);
    int before = 0;
    if (siblings)
      for (const auto& s : *siblings) {
        if (s.get() == o) break;
        before += s->name == o->name;
      }
    std::string segment = Escaped(o->name) + (before > 0 ? "[" + std::to_string(before) + "]" : "");
    path = path.empty() ? segment : segment + "/" + path;
  }
  return path;
}

std::optional<Vector2> GamePressPlacer::ScreenPointOf(const Vector3& world) const {
  Camera* camera = PressCamera();
  if (!camera) return std::nullopt;
  Vector3 s = camera->WorldToScreenPoint(world);
  // Behind the camera (or on its plane) nothing shows the point.
  if (!(s.z > camera->nearClipPlane) || !(std::fabs(s.x) < kMaxPixels) || !(std::fabs(s.y) < kMaxPixels))
    return std::nullopt;
  return Vector2(s.x, s.y);
}

std::optional<Vector2> GamePressPlacer::ScreenPointOn(const std::string& path, const Vector2& onElement) const {
  for (const UIElement& e : CollectUI(_world, _world.screenSize))
    if (PathOf(*e.object) == path) return e.LocalToScreen(e.rect.min + onElement * e.rect.size());
  return std::nullopt;
}

PressPlace GamePressPlacer::PlaceUnder(const Vector2& screenPoint) const {
  PressPlace place;
  auto elements = CollectUI(_world, _world.screenSize);
  if (const UIElement* hit = TopmostRaycastTarget(elements, screenPoint)) {
    Vector2 size = hit->rect.size();
    Vector2 local = hit->ScreenToLocal(screenPoint) - hit->rect.min;
    place.kind = PressPlace::Kind::Element;
    place.element = PathOf(*hit->object);
    place.onElement = {size.x > 0 ? Rounded(Math::Clamp01(local.x / size.x)) : 0.5f,
                       size.y > 0 ? Rounded(Math::Clamp01(local.y / size.y)) : 0.5f};
    return place;
  }
  Vector3 point;
  if (TapHallManager* digger = OptionalManager<TapHallManager>(); digger && digger->TryGetCatcherPoint(screenPoint, point)) {
    place.kind = PressPlace::Kind::World;
    place.world = {Rounded(point.x), Rounded(point.y), Rounded(point.z)};
  }
  return place;
}
