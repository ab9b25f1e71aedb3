#pragma once
// What an upright screen's view must hold, as the squad's books see it: before the release the
// waiting squad and the closed gate (and, as far as room allows, whatever still waits for a
// tap); in a fight every fighter on both sides; otherwise nothing, and the camera follows.
#include <vector>

#include "camera/UprightFraming.h"
#include "engine/Object.h"

class TapHint;
class CharactersManager;
class PlayerActivator;

class ViewSubjects {
 public:
  // The gates and the pickups there to be tapped, as the level holds them now.
  void FindLevelPieces();
  // The points to hold this frame.
  void Collect(const CharactersManager& books, FramingSubjects& out) const;

 private:
  std::vector<Handle<PlayerActivator>> _gates;  // not owned: the scene's
  std::vector<Handle<TapHint>> _tappables;      // not owned: the scene's
};
