#pragma once
// A volume inside which squad members get no run push. It hears its own trigger volume directly.
// Zones are not counted: leaving any no-run zone lets the character run again, even inside
// another one.
#include "engine/Component.h"

class RunlessZone : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static void SetBlocked(Collider& other, bool blocked);
};
