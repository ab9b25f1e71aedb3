#pragma once
// Shows that a hanging pickup is there to be tapped (a bomb, a ball over a laser's button): its
// parts glow softly on and off until the tap lets it drop, then take back their own colours.
// Only colours change, never a shape or a place, so nothing it does reaches the simulation.
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "level/Bonus.h"

class TapHint : public Component {
 public:
  static void Reflect(TypeBuilder<TapHint>& t);

  Handle<Bonus> bonus;                           // the pickup the tap lets drop
  std::vector<Handle<MeshRenderer>> renderers;   // the parts that glow
  Color glow{1.0f, 0.85f, 0.35f, 1.0f};          // the colour they glow towards
  float strength = 0.55f;                        // how far towards it at the peak, 0..1
  float period = 1.2f;                           // seconds of one glow, on and off

  // Whether the pickup still waits for its tap.
  bool Waiting() const { return bonus && bonus->WaitsForTap(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Color> _own;  // each renderer's colour as the scene gave it
};
