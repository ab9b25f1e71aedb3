#pragma once
// Puts an input script's recorded places on the running game's screen, and names the place under
// a pixel for a recording: a user-interface element (the frontmost hit, as the event system would
// hit it) by its path of object names, else the point of the dig controller's touch-catcher
// surface under the pixel, through the camera it digs with.
#include "engine/input/InputScript.h"

class World;
class GameObject;

class GamePressPlacer : public PressPlacer {
 public:
  explicit GamePressPlacer(World& world) : _world(world) {}

  std::optional<Vector2> ScreenPointOf(const Vector3& world) const override;
  std::optional<Vector2> ScreenPointOn(const std::string& path, const Vector2& onElement) const override;
  PressPlace PlaceUnder(const Vector2& screenPoint) const override;

  // The object's path as a script names it: names from the scene root joined by '/', each with
  // [k] when it is the k-th (from 0) of its siblings of that name, and whitespace, '#', '%',
  // '/', '[' and ']' written as %XX (an empty name as a lone %).
  static std::string PathOf(const GameObject& object);

 private:
  World& _world;  // not owned; outlives the placer
};
