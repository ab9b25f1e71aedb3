#include "ui/HudBand.h"

#include <algorithm>
#include <vector>

#include "camera/CameraController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UILayout.h"

namespace {
struct ShownBands {
  std::vector<Handle<HudBand>> bands;  // not owned: the scenes'; pruned as they go
};

// Calls `use(band, rect)` for each showing band laid out on a screen of `screen` pixels.
template <class Use>
void EachShownBand(const Vector2& screen, Use use) {
  auto& bands = WorldContext<ShownBands>().bands;
  bands.erase(std::remove_if(bands.begin(), bands.end(), [](const Handle<HudBand>& b) { return !b; }), bands.end());
  for (const Handle<HudBand>& band : bands) {
    if (!band->isActiveAndEnabled()) continue;
    UIRect rect;
    if (ScreenRectOf(*band->gameObject(), screen, rect)) use(*band, rect);
  }
}

// The shares of the screen the showing bands cover, from the top and from the bottom.
UprightFraming::Clearance Measure(const Vector2& screen) {
  UprightFraming::Clearance clearance{0.0f, 0.0f};
  if (screen.y <= 0.0f) return clearance;
  EachShownBand(screen, [&](const HudBand& band, const UIRect& rect) {
    if (band.atTop)
      clearance.top = std::max(clearance.top, 1.0f - rect.min.y / screen.y);
    else
      clearance.bottom = std::max(clearance.bottom, rect.max.y / screen.y);
  });
  return clearance;
}
}  // namespace

void HudBand::Reflect(TypeBuilder<HudBand>& t) { t.Field("atTop", &HudBand::atTop); }

float HudBand::BottomBandsTop(const Vector2& screen) {
  float top = 0.0f;
  EachShownBand(screen, [&](const HudBand& band, const UIRect& rect) {
    if (!band.atTop) top = std::max(top, rect.max.y);
  });
  return top;
}

void HudBand::OnEnable() {
  auto& bands = WorldContext<ShownBands>().bands;
  if (std::find(bands.begin(), bands.end(), Handle<HudBand>(this)) == bands.end()) bands.emplace_back(this);
  CameraController::SetHudClearanceQuery(Measure);
}
