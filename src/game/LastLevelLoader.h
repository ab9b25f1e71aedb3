#pragma once
// Sits in the first scene the game opens and jumps to the saved level: the count of completed
// levels plus one. Of several loaders in one scene only the first to start acts, so the scene
// asks for one level (and a broken list is reported once).
#include <optional>

#include "engine/Component.h"

class LastLevelLoader : public Component {
 public:
  // A level asked for on the command line: the next loader opens it directly instead of the saved
  // one, so its number is its place in the list. Used once.
  static void RequestLevel(std::optional<int> level) { _requested = level; }

  // Whether this loader found no level list to load from (it logged the line saying so).
  bool failed() const { return _failed; }

 protected:
  void Start() override;

 private:
  // Whether another loader of this scene has already acted.
  bool AnotherActed() const;

  static inline std::optional<int> _requested;
  bool _acted = false;
  bool _failed = false;
};
