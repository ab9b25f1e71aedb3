/*
 * Steps a level's JSON root array back and forth through recorded edits. Record takes an edit
 * whose changes are already in the array; Undo and Redo then move it between _done and _undone
 * while changing the array. Changes made to the array without being recorded would leave the
 * stored indexes pointing at the wrong objects.
 */
#include "editor/EditHistory.h"

#include <cassert>

namespace {
// Swapping from and to gives the inverse, which is how Revert uses it.
void ApplyChange(const std::optional<OrderedJson>& from, const std::optional<OrderedJson>& to, size_t index, OrderedJson& roots) {
  if (from && to) {
    assert(index < roots.size());
    roots[index] = *to;
  } else if (to) {
    assert(index <= roots.size());
    roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(index), *to);
  } else if (from) {
    assert(index < roots.size());
    roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(index));
  }
}
}  // namespace

void EditHistory::Apply(const LevelEdit& edit, OrderedJson& roots) {
  for (const RootChange& c : edit) ApplyChange(c.before, c.after, c.index, roots);
}

void EditHistory::Revert(const LevelEdit& edit, OrderedJson& roots) {
  // Later indexes count on earlier changes: after inserting at 0 and then at 2, the one at 2 must
  // go first.
  for (auto it = edit.rbegin(); it != edit.rend(); ++it) ApplyChange(it->after, it->before, it->index, roots);
}

void EditHistory::Record(LevelEdit edit) {
  if (edit.empty()) return;
  _done.push_back(std::move(edit));
  if (_done.size() > kMaxSteps) _done.pop_front();
  // A new edit starts from a different array, so undone edits no longer fit.
  _undone.clear();
}

bool EditHistory::Undo(OrderedJson& roots) {
  if (_done.empty()) return false;
  Revert(_done.back(), roots);
  _undone.push_back(std::move(_done.back()));
  _done.pop_back();
  return true;
}

bool EditHistory::Redo(OrderedJson& roots) {
  if (_undone.empty()) return false;
  Apply(_undone.back(), roots);
  _done.push_back(std::move(_undone.back()));
  _undone.pop_back();
  return true;
}

void EditHistory::Clear() {
  _done.clear();
  _undone.clear();
}
