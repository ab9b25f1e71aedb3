/*
 * Plays a state graph: triggers and parameters go in, bone poses and operation calls come out. The
 * setters only record values, and Animate does the work: it binds if needed, fires transitions,
 * advances the clips, blends and fades them into one pose, writes the bones, then calls the
 * operations. Enter flattens the state's motion tree into leaves, one for each clip it can play,
 * and every frame weighs them anew. Leaves and cached slots point into the bound graph, so
 * UseGraph drops them whenever the graph is replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimationWorld.h"

void Animator::Reflect(TypeBuilder<Animator>& t) {
  // A level whose characters cannot animate never sees a blow land, so a refused controller
  // refuses the file that names it rather than leaving its fights running for ever.
  t.Field("controller", &Animator::controller).Check([](const Animator& a) {
    std::string error;
    // An empty name passes, since an Animator also works as a plain parameter store. GetController
    // returns the refusal without logging it.
    if (a.controller.empty() || AnimationLibrary::GetController(a.controller, error)) return std::string();
    return error.empty() ? "cannot load \"" + a.controller + "\"" : error;
  });
}

void Animator::SetTrigger(const std::string& name) {
  _triggers[name] = true;
  ++_triggerCounts[name];
  // A trigger set again while pending moves to the back of the order: Fall, Run, Fall fires Run
  // first. It is still one pending trigger, though its count rises by two.
  _triggerOrder[name] = ++_triggerSerial;
}

// The old serial stays behind; FireTransitions reads it only for triggers that are set.
void Animator::ResetTrigger(const std::string& name) { _triggers[name] = false; }

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = _triggers.find(name);
  return it != _triggers.end() && it->second;
}

void Animator::SetInteger(const std::string& name, int value) { _integers[name] = value; }

int Animator::GetInteger(const std::string& name) const {
  auto it = _integers.find(name);
  return it == _integers.end() ? 0 : it->second;
}

void Animator::SetFloat(const std::string& name, float value) { _floats[name] = value; }

float Animator::GetFloat(const std::string& name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.0f : it->second;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = _triggerCounts.find(name);
  return it == _triggerCounts.end() ? 0 : it->second;
}

void Animator::Awake() { AnimationWorld::Get().Add(this); }

std::string Animator::CurrentStateName() const {
  return _graph && _state >= 0 ? _graph->states[static_cast<size_t>(_state)].name : std::string();
}

const AnimationClip* Animator::CurrentClip() const {
  // Leaves start at weight 1, so before the first weighing, and on any tie, the earliest leaf
  // wins.
  const Leaf* best = nullptr;
  for (auto& leaf : _leaves)
    if (!best || leaf.weight > best->weight) best = &leaf;
  return best ? best->motion->clip.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Binding.

void Animator::Bind() { UseGraph(controller.empty() ? nullptr : AnimationLibrary::LoadController(controller)); }

void Animator::UseGraph(ControllerRef graph) {
  if (_posed) {
    // Bones go back to rest first, so a new binding records the rest pose, not the last frame.
    Pose rest;
    // This needs the old binding, so it must run before _bones is replaced below.
    rest.SetRest(_bones);
    rest.Apply(_bones);
  }
  _bindTried = true;
  // Recorded even for a null graph, so a refused controller is not retried each frame, and a graph
  // passed in directly stays until `controller` changes.
  _boundController = controller;
  _graph = std::move(graph);
  // Keys are clip addresses and values index the old binding, so neither outlives it.
  _slotsOfClip.clear();
  _leaves.clear();
  _state = -1;
  _posed = false;
  _bones = BoneBinding();
  if (!_graph) return;  // none, or refused (logged once per file): a plain parameter store
  _bones.Bind(*gameObject(), _graph->bones);
  if (!_bones.missing().empty()) {
    std::string names;
    for (auto& n : _bones.missing()) names += (names.empty() ? "" : ", ") + n;
    Debug::LogWarning(gameObject()->name + ": Animator: controller \"" + controller + "\": no bone named " + names +
                      " below the object; those bones stay still");
  }
  _pose.SetRest(_bones);
  // Nothing has been posed yet, so the initial state starts without a fade.
  Enter(_graph->initialState, 0.0f);
}

// Looks bones up by name once per clip and binding. The reference survives later insertions, as
// unordered_map does not move its elements, but not the clear in UseGraph.
const std::vector<int>& Animator::SlotsOf(const AnimationClip& clip) {
  auto it = _slotsOfClip.find(&clip);
  if (it != _slotsOfClip.end()) return it->second;
  std::vector<int> slots;
  for (auto& track : clip.tracks) slots.push_back(_bones.Find(track.bone));
  return _slotsOfClip[&clip] = std::move(slots);
}

// ---------------------------------------------------------------------------------------------
// States.

float Animator::Parameter(const std::string& name) const {
  // The declared type picks the store, so a float parameter set through SetInteger is not seen
  // here. A name the graph does not declare reads 0. Needs a bound graph.
  for (auto& p : _graph->parameters)
    if (p.name == name) return p.type == ParameterType::Int ? static_cast<float>(GetInteger(name)) : GetFloat(name);
  return 0.0f;
}

float Animator::Rate(const PlaybackSpeed& speed) const {
  if (speed.parameter.empty()) return speed.speed;
  float value = Parameter(speed.parameter);
  if (!(value == value)) value = 0.0f;  // NaN from game code plays nothing rather than poisoning times
  // With speed 1.5 and limits 0.5 to 2, a value of 3 gives 1.5 * 2 = 3. A parameter never set
  // reads 0 and is clamped like any other value.
  return speed.speed * Math::Clamp(value, speed.min, speed.max);
}

bool Animator::FireTransitions() {
  // Triggers fire in the order they were set, so "Fall, then Run" in one frame ends in Run.
  bool fired = false;
  // Each pass consumes one trigger and may change the state the next pass tests against. A set
  // trigger with no transition out of the current state stays pending for a later one.
  for (size_t guard = 0; guard < AnimationLimits::kTransitions; ++guard) {
    const Transition* best = nullptr;
    uint64_t bestOrder = 0;
    for (auto& t : _graph->transitions) {
      if (!IsTriggerSet(t.trigger)) continue;
      // An empty `from` list matches every state.
      if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), _state) == t.from.end()) continue;
      uint64_t order = _triggerOrder[t.trigger];
      // Strictly less, so among transitions on the same trigger the first listed wins.
      if (!best || order < bestOrder) best = &t, bestOrder = order;
    }
    if (!best) break;
    ResetTrigger(best->trigger);
    Enter(best->to, best->fade);
    fired = true;
  }
  return fired;
}

void Animator::Enter(int state, float fade) {
  if (fade > 0.0f && _posed) {
    // _pose holds the last pose written, fade included, so interrupting a fade continues from what
    // is on screen instead of jumping.
    _fadeFrom = _pose;
    _fadeTime = 0.0f;
    _fadeLength = fade;
  } else {
    _fadeLength = 0.0f;
  }
  _state = state;
  // Entering the state already playing restarts it, since its clock and leaves are reset too.
  _stateTime = 0.0f;
  _leaves.clear();
  std::vector<std::pair<const Motion*, int>> blends;
  CollectLeaves(_graph->states[static_cast<size_t>(state)].motion, blends);
}

// `blends` is the path from the root to this motion. Each leaf copies it, and the pop after each
// choice keeps siblings apart: a blend of two clips gives paths (blend, 0) and (blend, 1).
void Animator::CollectLeaves(const Motion& motion, std::vector<std::pair<const Motion*, int>>& blends) {
  switch (motion.kind) {
    case Motion::Kind::Clip: _leaves.push_back(Leaf{&motion, blends, 0.0f, 1.0f}); break;
    case Motion::Kind::Variants: {
      // The choice whose value is nearest the parameter, made once on entering the state.
      float value = Parameter(motion.parameter);
      // Needs at least one choice. A tie keeps the earlier one: values 0 and 2 with parameter 1
      // pick 0.
      const Motion::Choice* pick = &motion.choices.front();
      for (auto& c : motion.choices)
        if (std::fabs(c.value - value) < std::fabs(pick->value - value)) pick = &c;
      CollectLeaves(*pick->motion, blends);
      break;
    }
    case Motion::Kind::Blend:
      for (size_t i = 0; i < motion.choices.size(); ++i) {
        blends.emplace_back(&motion, static_cast<int>(i));
        CollectLeaves(*motion.choices[i].motion, blends);
        blends.pop_back();
      }
      break;
  }
}

float Animator::BlendWeight(const Motion& blend, int point) const {
  auto& points = blend.choices;
  float v = Parameter(blend.parameter);
  size_t n = points.size();
  // NaN counts as below the range and plays the first point alone.
  if (!(v == v) || v <= points.front().value) return point == 0 ? 1.0f : 0.0f;
  if (v >= points.back().value) return static_cast<size_t>(point) == n - 1 ? 1.0f : 0.0f;
  // Here v lies between the end values, so the search stops at a k with a next point above v and
  // the divisor is positive. Points 0, 2, 6 with v = 3 give k = 1, u = 0.25 and weights 0, 0.75,
  // 0.25.
  size_t k = 0;
  while (k + 1 < n && points[k + 1].value <= v) ++k;
  float u = (v - points[k].value) / (points[k + 1].value - points[k].value);
  if (static_cast<size_t>(point) == k) return 1.0f - u;
  if (static_cast<size_t>(point) == k + 1) return u;
  return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void Animator::Animate(float deltaTime) {
  // A changed `controller` therefore takes effect on the next frame, not on assignment.
  if (!_bindTried || _boundController != controller) Bind();
  if (!_graph) return;
  FireTransitions();

  // Advance: the state's clock, each clip's own time, and the marks the heaviest clip crossed.
  const ControllerState& state = _graph->states[static_cast<size_t>(_state)];
  float stateRate = Rate(state.speed);
  _stateTime += deltaTime * stateRate;
  Leaf* heaviest = nullptr;
  for (auto& leaf : _leaves) {
    leaf.weight = 1.0f;
    // Nested blends multiply: 0.75 of a blend that is itself at 0.5 weighs 0.375.
    for (auto& [blend, point] : leaf.blends) leaf.weight *= BlendWeight(*blend, point);
    if (!heaviest || leaf.weight > heaviest->weight) heaviest = &leaf;
  }
  // Names are copied out, since an operation may replace the graph the events belong to.
  std::vector<std::string> operations;
  for (auto& leaf : _leaves) {
    const AnimationClip& clip = *leaf.motion->clip;
    float advance = deltaTime * stateRate * Rate(leaf.motion->speed);
    // Marks are collected before leaf.time moves, as the crossing is measured from the old time.
    // Only the heaviest clip reports, so blended clips do not each fire their own. Leaves at
    // weight 0 still advance.
    if (&leaf == heaviest)
      ClipSampling::CrossedEvents(clip, leaf.time, advance, [&](const ClipEvent& e) { operations.push_back(e.operation); });
    leaf.time = ClipSampling::Advance(clip, leaf.time, advance);
  }

  // Pose: the weighted clips, cross-faded from the pose the last transition left.
  Pose& pose = _pose;
  pose.SetRest(_bones);
  float total = 0.0f;
  for (auto& leaf : _leaves) {
    if (leaf.weight <= 0.0f) continue;
    // Sample overwrites only the slots the clip keys, so the others must be put back to rest
    // first.
    _sample.SetRest(_bones);
    ClipSampling::Sample(*leaf.motion->clip, leaf.time, SlotsOf(*leaf.motion->clip), _bones, _sample);
    total += leaf.weight;
    // Dividing by the running total yields a weighted average: weights 0.75 and 0.25 blend with t
    // = 1, then 0.25. Skipping zero weights above keeps the first division from being 0 / 0.
    pose.BlendToward(_sample, leaf.weight / total);
  }
  if (_fadeLength > 0.0f) {
    // The fade runs on plain frame time, unaffected by the state's speed. With length 0.2, a
    // _fadeTime of 0.05 shows a quarter of the new pose.
    _fadeTime += deltaTime;
    if (_fadeTime < _fadeLength) {
      Pose blended = _fadeFrom;
      blended.BlendToward(pose, _fadeTime / _fadeLength);
      pose = std::move(blended);
    } else {
      _fadeLength = 0.0f;
    }
  }
  pose.Apply(_bones);
  _posed = true;

  // Events last, so an operation sees the bones where the blow lands. One may destroy or
  // disable this Animator; the rest of the frame's marks then do not fire.
  Handle<Component> self(this);
  for (auto& operation : operations) {
    // The handle is tested first because isActiveAndEnabled must not be called on a destroyed
    // Animator; `self` and `operations` are locals and outlive it.
    if (!self.IsAlive() || !isActiveAndEnabled()) break;
    CallOperation(*gameObject(), operation);
  }
}
