#pragma once
// The loading label: its text followed by zero to three dots, one more every 1 / dotsSpeed
// seconds since the program started.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

class LoadingScreen : public Component {
 public:
  static void Reflect(TypeBuilder<LoadingScreen>& t);

  // Set per scene.
  Handle<Text> loadingLabel;
  std::string loadingText = "Loading";
  float dotsSpeed = 1.0f;  // dot steps per second

 protected:
  void Update() override;
};
