#pragma once
// The boot scene's only job: carry the player straight on to where they left off, which is the
// level after the last one completed (saved count + 1). Of several loaders in one scene only the
// first to start acts, so a broken level list is reported once.
#include <optional>

#include "engine/Component.h"

class LastLevelLoader : public Component {
 public:
  // A level asked for on the command line: the next loader of the current World opens it
  // directly instead of the saved one, so its number is its place in the list. Used once.
  static void RequestLevel(std::optional<int> level);

  // Whether this loader found no level list to load from (it logged the line saying so).
  bool failed() const { return _failed; }

 protected:
  void Start() override;

 private:
  // Whether another loader of this scene has already acted.
  bool AnotherActed() const;

  bool _acted = false;
  bool _failed = false;
};
