/*
 * Turns animation clips into bone transforms. A BoneBinding resolves bone names to numbered slots,
 * and a Pose holds one local rotation and position per slot. A pose usually starts from SetRest,
 * has the keyed slots overwritten by ClipSampling::Sample, may be mixed with another by
 * BlendToward and reaches the objects in Apply. Advance and CrossedEvents measure the same stretch
 * of playback, so both need the time from before the step. CallOperation then carries an event's
 * name to the components.
 */
#include "engine/animation/Pose.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/ComponentRegistry.h"

namespace {

// Tests a child before its subtree and finishes that subtree before the next sibling. The root
// itself is never a match.
GameObject* FindDescendant(GameObject& root, const std::string& name) {
  for (auto& child : root.children()) {
    if (child->name == name) return child.get();
    if (GameObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

// Eased between keys, so a pose holds a moment at each key: stick figures read best that way.
Vector3 SampleKeys(const std::vector<AnimationKey>& keys, float t, float length, bool loop) {
  if (keys.size() == 1) return keys[0].value;
  // Finds the first key later than t, so a key exactly at t becomes `a`. This needs keys sorted by
  // time and at least one of them; Sample skips empty lists.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  AnimationKey a, b;
  if (next == keys.begin()) {
    if (!loop) return keys.front().value;
    a = keys.back();
    // Before the first key a loop blends from the last key, moved one length back. With length 2,
    // keys at 0.5 and 1.5 and t = 0.25, `a` sits at -0.5, so u is 0.75 and eases to about 0.84.
    a.time -= length;
    b = keys.front();
  } else if (next == keys.end()) {
    if (!loop) return keys.back().value;
    a = keys.back();
    b = keys.front();
    b.time += length;
  } else {
    a = *(next - 1);
    b = *next;
  }
  float span = b.time - a.time;
  // Keys at 0 and at the clip's length coincide across the seam, which would divide by zero below.
  if (span <= 0.0f) return b.value;
  float u = Math::Clamp01((t - a.time) / span);
  u = u * u * (3.0f - 2.0f * u);
  return a.value + (b.value - a.value) * u;
}

}  // namespace

// Slot i always belongs to names[i]: a missing bone keeps its slot with a null handle, so indices
// stay aligned. The rest pose is whatever the bones hold at this moment.
void BoneBinding::Bind(GameObject& root, const std::vector<std::string>& names) {
  _names = names;
  _slots.assign(names.size(), Slot{});
  _missing.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    GameObject* bone = FindDescendant(root, names[i]);
    if (!bone) {
      _missing.push_back(names[i]);
      continue;
    }
    _slots[i].bone = bone;
    _slots[i].restPosition = bone->transform().localPosition();
    _slots[i].restRotation = bone->transform().localRotation();
  }
}

int BoneBinding::Find(const std::string& name) const {
  for (size_t i = 0; i < _names.size(); ++i)
    if (_names[i] == name) return static_cast<int>(i);
  return -1;
}

void Pose::SetRest(const BoneBinding& binding) {
  rotation.resize(binding.slots().size());
  position.resize(binding.slots().size());
  for (size_t i = 0; i < binding.slots().size(); ++i) {
    rotation[i] = binding.slots()[i].restRotation;
    position[i] = binding.slots()[i].restPosition;
  }
}

// Slots beyond the shorter pose keep their values.
void Pose::BlendToward(const Pose& other, float t) {
  size_t n = std::min(size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    rotation[i] = Math::Slerp(rotation[i], other.rotation[i], t);
    position[i] = Math::Lerp(position[i], other.position[i], t);
  }
}

void Pose::Apply(const BoneBinding& binding) const {
  size_t n = std::min(size(), binding.slots().size());
  for (size_t i = 0; i < n; ++i)
    if (GameObject* bone = binding.slots()[i].bone.Get()) {
      bone->transform().SetLocalRotation(rotation[i]);
      bone->transform().SetLocalPosition(position[i]);
    }
}

float ClipSampling::Advance(const AnimationClip& clip, float time, float advance) {
  if (!(advance > 0.0f) || !std::isfinite(advance)) return time;  // nothing to play, or no telling where
  float t = time + advance;
  if (!clip.loop) return std::min(t, clip.length);
  if (t < clip.length) return t;
  float wrapped = Math::Repeat(t, clip.length);
  // Rounding can make the wrapped time equal the length, which is brought back to 0 to keep it
  // below the length.
  return wrapped >= clip.length ? 0.0f : wrapped;
}

void ClipSampling::Sample(const AnimationClip& clip, float time, const std::vector<int>& slotOfTrack,
                          const BoneBinding& binding, Pose& pose) {
  for (size_t i = 0; i < clip.tracks.size() && i < slotOfTrack.size(); ++i) {
    int slot = slotOfTrack[i];
    if (slot < 0 || static_cast<size_t>(slot) >= pose.size()) continue;
    const BoneTrack& track = clip.tracks[i];
    // Rotation keys replace the slot's rotation, while position keys are offsets from the rest
    // position. A channel without keys keeps what the pose already held.
    if (!track.rotation.empty()) pose.rotation[slot] = Math::Euler(SampleKeys(track.rotation, time, clip.length, clip.loop));
    if (!track.position.empty())
      pose.position[slot] =
          binding.slots()[slot].restPosition + SampleKeys(track.position, time, clip.length, clip.loop);
  }
}

void ClipSampling::CrossedEvents(const AnimationClip& clip, float time, float advance,
                                 const std::function<void(const ClipEvent&)>& fire) {
  if (clip.events.empty() || !(advance > 0.0f)) return;
  if (!clip.loop) {
    // Marks in [time, end) fire; one at the very end fires when the end is reached.
    float end = std::min(time + advance, clip.length);
    // With length 1, time 0.9 and advance 0.5, a mark at 1 fires through the second test. The next
    // step starts at 1, so it does not fire again.
    for (auto& e : clip.events)
      if ((e.time >= time && e.time < end) || (e.time >= clip.length && end >= clip.length && time < clip.length))
        fire(e);
    return;
  }
  float t = time, remaining = advance;
  // The wrap limit also ends the walk for an infinite advance, where `remaining` never shrinks.
  for (int wraps = 0; remaining > 0.0f && wraps <= kMaxWraps;) {
    float end = std::min(t + remaining, clip.length);
    if (!(end > t)) break;  // what is left is below the clock's resolution
    for (auto& e : clip.events)
      if (e.time >= t && e.time < end) fire(e);
    remaining -= end - t;
    t = end;
    if (t >= clip.length) {
      // Restarting at 0 lets a mark at 0 fire on the next lap: length 1, time 0.8 and advance 0.5
      // cover [0.8, 1) and then [0, 0.3).
      t = 0.0f;
      ++wraps;
    }
  }
}

void CallOperation(GameObject& object, const std::string& operation) {
  Handle<GameObject> self(&object);
  // Handles are gathered first because an operation may add or remove components, which would
  // upset a loop over the live list.
  std::vector<Handle<Component>> components;
  for (auto& c : object.components()) components.emplace_back(c.get());
  auto& registry = ComponentRegistry::Instance();
  for (auto& h : components) {
    if (!self.IsAlive()) return;
    Component* c = h.Get();
    if (!c || !c->IsAlive()) continue;
    const ComponentType* type = registry.Find(std::type_index(typeid(*c)));
    if (!type) continue;
    if (const OperationInfo* op = type->FindOperation(operation)) op->call(*c);
  }
}
