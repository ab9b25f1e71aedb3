#pragma once
// Sits in the first scene the game opens and jumps to the saved level: the count of completed
// levels plus one.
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
