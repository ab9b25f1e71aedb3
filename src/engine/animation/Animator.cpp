#include "engine/animation/Animator.h"

void Animator::Reflect(TypeBuilder<Animator>& t) { t.Field("controller", &Animator::controller); }

void Animator::SetTrigger(const std::string& name) {
  _triggers[name] = true;
  ++_triggerCounts[name];
}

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
