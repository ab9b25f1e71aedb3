/*
 * Works out where a blob shadow goes and how dark it is. Placement asks the current World's probe
 * for the ground below the object and fades the disc with height; without a probe it uses the
 * offset position at full opacity.
 */
#include "engine/render/BlobShadow.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
  t.Field("radius", &BlobShadow::radius)
      .Field("opacity", &BlobShadow::opacity)
      .Field("maxDistance", &BlobShadow::maxDistance)
      .Field("offset", &BlobShadow::offset);
}

namespace {
struct InstalledProbe {
  BlobShadow::GroundProbe probe;
};
}  // namespace

BlobShadow::GroundProbe& BlobShadow::Probe() { return WorldContext<InstalledProbe>().probe; }

void BlobShadow::SetGroundProbe(GroundProbe probe) { Probe() = std::move(probe); }

bool BlobShadow::Placement(Vector3& centre, float& alpha) const {
  Vector3 from = transform().position() + offset;
  if (!Probe()) {
    centre = from;
    alpha = opacity;
    return true;
  }
  Vector3 hit;
  if (!Probe()(from, maxDistance, hit)) return false;
  float height = std::max(0.0f, from.y - hit.y);
  // With opacity 0.45, maxDistance 6 and height 3, alpha is 0.225; the 1e-3 floor prevents
  // division by zero.
  alpha = opacity * (1.0f - Math::Clamp01(height / std::max(maxDistance, 1e-3f)));
  centre = hit;
  return alpha > 0.0f;
}
