#pragma once
// The animation controller of one object: a state graph (from a controller file under
// assets/animation/) whose transitions fire on triggers, with integer and float parameters that
// pick clip variants and scale playback. Clips pose the bones below the object and call named
// operations (declared with TypeBuilder::Operation) on the object's components at marked times.
//
// Triggers stay set until a transition consumes them; setting a trigger again fires it again.
// A disabled Animator keeps its parameters but poses nothing (a ragdoll has taken over).
// Without a controller it is a plain parameter store, which is all logic tests need.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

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

 protected:
  std::map<std::string, bool> _triggers;
  std::map<std::string, int> _triggerCounts;
  std::map<std::string, int> _integers;
  std::map<std::string, float> _floats;
};
