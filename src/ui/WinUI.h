#pragma once
// The win screen: after fading in it starts its effects, then animates the three star slots in
// turn, the earned ones having been marked before it opened. Closing it loads the next
// level at once (a player's level says where its key goes instead).
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "ui/CanvasGroupUI.h"
#include "ui/StarAnimation.h"

class WinUI : public CanvasGroupUI {
 public:
  static void Reflect(TypeBuilder<WinUI>& t);

  // Set per scene.
  std::vector<Handle<ParticleSystem>> effects;       // all played when the screen opens
  std::vector<Handle<StarAnimation>> starAnimations;  // the slots, left to right; 0..2 animate
  float waitBeforeStars = 0.3f;  // seconds from opening to the first star
  float waitDelayStars = 0.3f;   // seconds from one star to the next
  Handle<Text> nextLabel;        // set per scene: the next key's words

  // Marks slots 0 .. count - 1 as earned.
  void SetStarCount(int count);
  // Fades in, plays the effects, then starts the slots one by one.
  void Show() override;
  // Fades out and loads the next level in the same frame.
  void Hide() override;

 private:
  Routine StarsRoutine();
};
