#pragma once
// What the browser page may ask the running game between frames, so its tests can press things
// by finger wherever today's screen shows them (web/pre.js: window.holeway.pointOn, pointOf,
// textOf): where a point of a shown UI element or of the world is, and what an element's text
// reads. It only reads. Natively the same answers back its tests.
#include <optional>
#include <string>

#include "engine/Math.h"

class World;

namespace PageLookup {
// The screen pixel (from the bottom-left) at U, V of the shown element named by `path`, as an
// input script's `ui PATH U V` presses it; none when no shown element has that path.
std::optional<Vector2> PointOn(World& world, const std::string& path, const Vector2& onElement);
// The screen pixel showing the world point, as an input script's `world X Y Z` presses it.
std::optional<Vector2> PointOf(World& world, const Vector3& point);
// The text of the shown element named by `path`; none when it is not shown or holds no text.
std::optional<std::string> TextOf(World& world, const std::string& path);
}  // namespace PageLookup
