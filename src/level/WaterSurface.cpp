/*
 * Records the children's resting heights in Start, then rewrites the heights each frame as rest
 * plus a sine travelling along x.
 */
#include "level/WaterSurface.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

void WaterSurface::Reflect(TypeBuilder<WaterSurface>& t) {
  t.Field("amplitude", &WaterSurface::amplitude).Field("speed", &WaterSurface::speed).Field("wavelength", &WaterSurface::wavelength);
}

void WaterSurface::Start() {
  _restY.clear();
  for (auto& child : gameObject()->children()) _restY.push_back(child->transform().localPosition().y);
}

void WaterSurface::Update() {
  // Radians per world unit: a wavelength of 2 gives about 3.14. Zero or less gives 0, so the
  // children bob in step.
  const float k = wavelength > 0.0f ? 6.2831853f / wavelength : 0.0f;
  size_t i = 0;
  for (auto& child : gameObject()->children()) {
    // Children beyond those counted in Start have no resting height and are left alone.
    if (i >= _restY.size()) break;
    Vector3 p = child->transform().localPosition();
    p.y = _restY[i++] + amplitude * std::sin(Time::time() * speed - p.x * k);
    child->transform().SetLocalPosition(p);
  }
}
