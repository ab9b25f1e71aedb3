#pragma once
// Undo and redo of a level's edits. An edit is a list of changes to the level's root objects
// (one replaced, inserted or removed each); undoing applies their inverses in reverse order, so
// an undone edit gives back exactly the text the level had before it.
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "editor/EditorPalette.h"

struct RootChange {
  size_t index = 0;
  std::optional<OrderedJson> before;  // none: inserted at index
  std::optional<OrderedJson> after;   // none: removed from index
};
using LevelEdit = std::vector<RootChange>;

class EditHistory {
 public:
  // The edits kept to undo; older ones are forgotten.
  static constexpr size_t kMaxSteps = 256;

  // Applies the edit's changes to `roots` in order.
  static void Apply(const LevelEdit& edit, OrderedJson& roots);
  // Applies the edit's inverse (its changes undone in reverse order).
  static void Revert(const LevelEdit& edit, OrderedJson& roots);

  // Records an edit already applied; clears what could be redone.
  void Record(LevelEdit edit);
  // Undoes the last edit on `roots`; false when there is none.
  bool Undo(OrderedJson& roots);
  bool Redo(OrderedJson& roots);
  bool canUndo() const { return !_done.empty(); }
  bool canRedo() const { return !_undone.empty(); }
  size_t undoSteps() const { return _done.size(); }
  void Clear();

 private:
  std::deque<LevelEdit> _done;
  std::vector<LevelEdit> _undone;
};
