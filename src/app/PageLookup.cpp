/*
 * Points are worked out by a GamePressPlacer made for each call, the same class that places
 * replayed presses.
 */
#include "app/PageLookup.h"

#include "app/GamePressPlacer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace PageLookup {

std::optional<Vector2> PointOn(World& world, const std::string& path, const Vector2& onElement) {
  return GamePressPlacer(world).ScreenPointOn(path, onElement);
}

std::optional<Vector2> PointOf(World& world, const Vector3& point) { return GamePressPlacer(world).ScreenPointOf(point); }

std::optional<std::string> TextOf(World& world, const std::string& path) {
  // A matching element without a Text does not end the search, so a later one with the same path
  // can still answer.
  for (const UIElement& e : CollectUI(world, world.screenSize))
    if (GamePressPlacer::PathOf(*e.object) == path)
      if (const Text* text = e.object->GetComponent<Text>()) return text->text;
  return std::nullopt;
}

}  // namespace PageLookup
