#pragma once
// A component that writes each engine moment it receives into a shared journal, with optional
// actions to run at a moment, for tests of what the engine calls and when.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

// Declare it before the World: the world's teardown still writes OnDisable and OnDestroy lines.
struct Journal {
  std::vector<std::string> lines;
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  // The lines written since the last Take, and forgets them.
  std::vector<std::string> Take() {
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : _journal(&journal), label(std::move(label)) {}

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate", onFixedUpdate); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

  using Action = std::function<void(Recorder&)>;
  Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

 private:
  // The action may destroy this component: nothing is touched after it runs.
  void Note(const char* moment, const Action& action) {
    _journal->lines.push_back(label + "." + moment);
    if (!action) return;
    Action copy = action;  // the action may replace or free the original
    copy(*this);
  }
  Journal* _journal;  // not owned; outlives the component

 public:
  std::string label;
};

// A root object in the world's active scene with one Recorder.
inline Recorder* MakeRecorder(Journal& journal, const std::string& label, GameObject* parent = nullptr) {
  GameObject* object;
  if (parent) {
    object = parent->AddChild(GameObject::CreateDetached(label));
  } else {
    object = GameObject::Create(label);
  }
  return object->AddComponent<Recorder>(journal, label);
}
