#pragma once
// A soft dark disc on the ground under its object: the cheap shadow of characters and props.
// Where the ground is comes from a probe the game sets (a physics ray down); without a probe the
// disc lies flat at the object's feet plus `offset`.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

class BlobShadow : public Component {
 public:
  BlobShadow() { JoinRoster(RosterOf<BlobShadow>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<BlobShadow>& t);
  float radius = 0.35f;
  float opacity = 0.45f;
  // Farthest the ground may be below the object before the shadow disappears.
  float maxDistance = 6.0f;
  Vector3 offset{0.0f, 0.0f, 0.0f};

  // Finds the ground below `from`: true with the hit point when some lies within `maxDistance`.
  using GroundProbe = std::function<bool(const Vector3& from, float maxDistance, Vector3& hit)>;
  // Installs the current World's probe; a World without one draws shadows at the object.
  static void SetGroundProbe(GroundProbe probe);

  // Where to draw this frame: centre and opacity (faded with height); false when not drawn.
  bool Placement(Vector3& centre, float& alpha) const;

 private:
  static GroundProbe& Probe();
};
