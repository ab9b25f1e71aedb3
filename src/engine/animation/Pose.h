#pragma once
// Sampling clips into poses, blending poses, writing them to bones, and finding the clip events
// a stretch of playback crossed. Shared by the Animator (state graphs) and the Animation clip
// player.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/animation/AnimationData.h"

// Bones found by name among an object's descendants, with the rest pose they had when bound.
class BoneBinding {
 public:
  struct Slot {
    Handle<GameObject> bone;  // null when no descendant has the name
    Vector3 restPosition{0.0f};
    Quaternion restRotation{1, 0, 0, 0};
  };
  // Looks up every name below `root` (depth first; the first object with the name wins).
  void Bind(GameObject& root, const std::vector<std::string>& names);
  int Find(const std::string& name) const;
  const std::vector<Slot>& slots() const { return _slots; }
  const std::vector<std::string>& names() const { return _names; }
  const std::vector<std::string>& missing() const { return _missing; }
  int boundCount() const { return static_cast<int>(_slots.size() - _missing.size()); }

 private:
  std::vector<Slot> _slots;
  std::vector<std::string> _names;
  std::vector<std::string> _missing;
};

// Local rotation and position per bone slot.
struct Pose {
  std::vector<Quaternion> rotation;
  std::vector<Vector3> position;
  size_t size() const { return rotation.size(); }
  // Every slot at its rest pose.
  void SetRest(const BoneBinding& binding);
  // Blends toward `other` by t (0: this pose, 1: other).
  void BlendToward(const Pose& other, float t);
  // Writes the pose to the bones that still exist.
  void Apply(const BoneBinding& binding) const;
};

namespace ClipSampling {
// The clip's time after playing `advance` seconds from `time`: wrapped in a loop, held at the
// end of a clip that plays once.
float Advance(const AnimationClip& clip, float time, float advance);
// Overwrites the slots the clip keys with its values at `time`; `slotOfTrack[i]` is the slot of
// track i (-1: not bound).
void Sample(const AnimationClip& clip, float time, const std::vector<int>& slotOfTrack, const BoneBinding& binding,
            Pose& pose);
// Calls `fire` for every event whose time playback crossed going from `time` forward by
// `advance` seconds, once per crossing (a long step over a loop crosses a mark more than once,
// up to kMaxWraps times).
inline constexpr int kMaxWraps = 8;
void CrossedEvents(const AnimationClip& clip, float time, float advance, const std::function<void(const ClipEvent&)>& fire);
}  // namespace ClipSampling

// Calls the operation named `operation` on every component of `object` whose registered type
// declares it. Stops early if a call destroys the object.
void CallOperation(GameObject& object, const std::string& operation);
