/*
 * Rebuilds the label each frame from the real-time clock, so it keeps no counter of its own.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

void LoadingScreen::Reflect(TypeBuilder<LoadingScreen>& t) {
  t.Field("loadingLabel", &LoadingScreen::loadingLabel)
      .Field("loadingText", &LoadingScreen::loadingText)
      .Field("dotsSpeed", &LoadingScreen::dotsSpeed)
      .Range(0.0f, 1000.0f);
}

void LoadingScreen::Update() {
  Text* label = loadingLabel.Get();
  if (!label) return;
  // At dotsSpeed 1 and 6.5 s, fmod gives 2.5 and floor 2: two dots. Step 4 wraps to none.
  double steps = std::fmod(static_cast<double>(Time::realtimeSinceStartup()) * dotsSpeed, 4.0);
  int dots = std::clamp(static_cast<int>(std::floor(steps)), 0, 3);
  label->SetText(loadingText + std::string(static_cast<size_t>(dots), '.'));
}
