#pragma once
// Animation data as read from files under assets/animation/ (docs/animation-format.md): clips of
// keyframed bone rotations and offsets with named events, and controller graphs of states and
// trigger transitions. Everything here is checked when read and immutable afterwards, so many
// characters share one copy through the library cache.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

// Limits that keep a small or hostile file from costing much memory or time.
namespace AnimationLimits {
inline constexpr size_t kFileBytes = 1 << 20;
inline constexpr size_t kNameLength = 64;
inline constexpr size_t kBones = 64;
inline constexpr size_t kKeysPerTrack = 512;
inline constexpr size_t kEvents = 128;
inline constexpr size_t kClips = 128;
inline constexpr size_t kStates = 64;
inline constexpr size_t kTransitions = 256;
inline constexpr size_t kParameters = 64;
inline constexpr size_t kChoices = 16;  // variants or blend points of one motion
inline constexpr int kMotionDepth = 4;
inline constexpr float kMaxLength = 600.0f;    // seconds
inline constexpr float kMaxAngle = 3600.0f;    // degrees
inline constexpr float kMaxOffset = 100.0f;    // world units
inline constexpr float kMaxFade = 10.0f;       // seconds
inline constexpr float kMaxSpeed = 100.0f;     // playback rate
inline constexpr float kMaxParameter = 1e6f;   // blend points, variant values
}  // namespace AnimationLimits

struct AnimationKey {
  float time = 0.0f;
  Vector3 value{0.0f};  // Euler degrees for rotations, an offset from rest for positions
};

struct BoneTrack {
  std::string bone;
  std::vector<AnimationKey> rotation;  // by time; empty: the bone keeps its rest rotation
  std::vector<AnimationKey> position;  // by time; empty: the bone stays at its rest position
};

struct ClipEvent {
  float time = 0.0f;
  std::string operation;  // declared by some component type with TypeBuilder::Operation
};

struct AnimationClip {
  std::string source;  // the file, for log lines
  float length = 1.0f;
  bool loop = true;
  std::vector<BoneTrack> tracks;
  std::vector<ClipEvent> events;  // by time; in a looping clip every time is below length
};
using ClipRef = std::shared_ptr<const AnimationClip>;

enum class ParameterType { Trigger, Int, Float };

struct ControllerParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
};

// How fast something plays: `speed` times the float parameter (clamped to min..max) if named.
struct PlaybackSpeed {
  float speed = 1.0f;
  std::string parameter;  // "" = none
  float min = 0.0f, max = AnimationLimits::kMaxSpeed;
};

// What a state shows: one clip, a choice among motions by a parameter's value (made when the
// state is entered), or a 1D blend of motions along a float parameter (weighed every frame).
struct Motion {
  enum class Kind { Clip, Variants, Blend };
  Kind kind = Kind::Clip;
  ClipRef clip;  // Clip
  PlaybackSpeed speed;
  std::string parameter;  // Variants, Blend
  struct Choice {
    float value = 0.0f;             // the parameter value that picks it, or its blend point
    std::unique_ptr<Motion> motion;
  };
  std::vector<Choice> choices;  // Blend: by value
};

struct ControllerState {
  std::string name;
  Motion motion;
  PlaybackSpeed speed;
};

struct Transition {
  std::vector<int> from;  // state indices; empty = from any state
  std::string trigger;
  int to = 0;
  float fade = 0.0f;  // cross-fade seconds
};

struct AnimatorController {
  std::string source;
  std::vector<ControllerParameter> parameters;
  std::vector<std::string> bones;  // every bone its clips may key
  std::vector<ControllerState> states;
  std::vector<Transition> transitions;  // in file order; the first that matches fires
  int initialState = 0;

  int FindState(const std::string& name) const;
  int FindBone(const std::string& name) const;
};
using ControllerRef = std::shared_ptr<const AnimatorController>;

// Parsing, without any file access: text in, checked data or one error line out. `source`
// starts the error line. Clips named by a controller are fetched through `loadClip`.
namespace AnimationReader {
ClipRef ParseClip(const std::string& text, const std::string& source, std::string& error);
using ClipLoader = std::function<ClipRef(const std::string& path, std::string& error)>;
ControllerRef ParseController(const std::string& text, const std::string& source, ClipLoader loadClip,
                              std::string& error);
}  // namespace AnimationReader

// Files under the assets folder, read once per World and cached there by path (refusals are
// cached too, so a bad file logs one line, not one per character).
namespace AnimationLibrary {
// A clip file such as "animation/clips/Run.clip.json"; null with `error` when refused.
ClipRef GetClip(const std::string& path, std::string& error);
ControllerRef GetController(const std::string& path, std::string& error);
// Same, logging the refusal (once per file).
ClipRef LoadClip(const std::string& path);
ControllerRef LoadController(const std::string& path);
// Forgets every file the current World cached (after files changed on disk).
void Clear();
}  // namespace AnimationLibrary
