#pragma once
// The moving look of water: every child (a crest along the surface) bobs up and down, each a
// little later than the one to its left, so a wave rolls along +x. Looks only; no physics.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class WaterSurface : public Component {
 public:
  static void Reflect(TypeBuilder<WaterSurface>& t);

  float amplitude = 0.05f;  // world units up and down
  float speed = 2.5f;       // radians per second
  float wavelength = 1.0f;  // world units between two crests of the wave

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<float> _restY;  // each child's local height at the start
};
