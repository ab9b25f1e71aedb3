#pragma once
// The animation controller of one object: a state graph (from a controller file under
// assets/animation/) whose transitions fire on triggers, with integer and float parameters that
// pick clip variants and scale playback. Clips pose the bones below the object and call named
// operations (declared with TypeBuilder::Operation) on the object's components at marked times.
//
// Triggers stay set until a transition consumes them; setting a trigger again fires it again.
// A disabled Animator keeps its parameters but poses nothing (a ragdoll has taken over).
// Without a controller it is a plain parameter store, which is all logic tests need.
//
// The frame loop runs every Animator once per frame after the per-frame work (the animation
// system the first Animator installs in its World), so poses follow this frame's triggers and
// LateUpdate already sees the posed bones.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/AnimationData.h"
#include "engine/animation/Pose.h"

class Animator : public Component {
 public:
  static void Reflect(TypeBuilder<Animator>& t);

  std::string controller;  // controller file, relative to the assets folder; "" = none

  // Parameters.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  // How many times each trigger was set since the Animator was created (for tests and tools).
  int TriggerCount(const std::string& name) const;

  // What plays (for tools and tests). The state name is "" while no controller is bound.
  bool HasGraph() const { return _graph != nullptr; }
  std::string CurrentStateName() const;
  // Seconds the current state has played (scaled by its speed), since it was last entered.
  float StateTime() const { return _stateTime; }
  // The clip with the largest weight in the current state, or null.
  const AnimationClip* CurrentClip() const;
  // Bones of the controller found below the object when it bound, and those that were not.
  int BoundBoneCount() const { return _graph ? _bones.boundCount() : 0; }
  const std::vector<std::string>& MissingBones() const { return _bones.missing(); }

  // Plays an already loaded controller instead of the `controller` file (tools, fuzzing).
  void UseGraph(ControllerRef graph);

  // One frame: binds the controller if it changed, fires transitions, advances, poses and fires
  // clip events. Called by the animation system; disabled Animators are skipped.
  void Animate(float deltaTime);

  void Awake() override;

 protected:
  std::map<std::string, bool> _triggers;
  std::map<std::string, int> _triggerCounts;
  std::map<std::string, int> _integers;
  std::map<std::string, float> _floats;

 private:
  // One clip the current state plays, with the blend choices that lead to it.
  struct Leaf {
    const Motion* motion = nullptr;
    std::vector<std::pair<const Motion*, int>> blends;  // (blend motion, point index) on the way
    float time = 0.0f;
    float weight = 0.0f;
  };

  void Bind();
  bool FireTransitions();
  void Enter(int state, float fade);
  void CollectLeaves(const Motion& motion, std::vector<std::pair<const Motion*, int>>& blends);
  float Parameter(const std::string& name) const;
  float Rate(const PlaybackSpeed& speed) const;
  float BlendWeight(const Motion& blend, int point) const;
  const std::vector<int>& SlotsOf(const AnimationClip& clip);

  std::map<std::string, uint64_t> _triggerOrder;  // when each set trigger was set, for firing order
  uint64_t _triggerSerial = 0;

  ControllerRef _graph;          // shared with every Animator of the same controller
  std::string _boundController;  // the `controller` value last bound (bound or refused)
  bool _bindTried = false;
  BoneBinding _bones;
  std::unordered_map<const AnimationClip*, std::vector<int>> _slotsOfClip;  // track -> bone slot

  int _state = -1;
  float _stateTime = 0.0f;
  std::vector<Leaf> _leaves;
  Pose _pose, _sample, _fadeFrom;
  float _fadeTime = 0.0f, _fadeLength = 0.0f;
  bool _posed = false;  // _pose holds a pose written to the bones
};
