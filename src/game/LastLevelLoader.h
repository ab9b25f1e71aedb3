#pragma once
// The boot scene's only job: carry the player straight on to where they left off, which is the
// level after the last one completed (saved count + 1).
#include <optional>

#include "engine/Component.h"

class LastLevelLoader : public Component {
 public:
  // A level asked for on the command line: the next loader of the current World opens it
  // directly instead of the saved one, so its number is its place in the list. Used once.
  static void RequestLevel(std::optional<int> level);

 protected:
  void Start() override;
};
