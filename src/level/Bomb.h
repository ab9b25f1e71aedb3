#pragma once
// A pickup that, when collected, breaks a destroyable wall: the one it is given, or else the
// nearest object on the "DestroyableDefault" layer (remembered from then on). It shows a blast
// instead of the pickup sparkle.
#include "level/Bonus.h"
#include "level/DestroyableBlock.h"

class Bomb : public Bonus {
 public:
  static void Reflect(TypeBuilder<Bomb>& t);

  Handle<DestroyableBlock> destroyableBlock;  // may be absent: then the nearest one is found

  // The reach of the search for the nearest wall: a box of this half-size about the origin,
  // swept kSearchSweep units up.
  static constexpr float kSearchHalfSize = 1000.0f;
  static constexpr float kSearchSweep = 100.0f;

  void Get() override;

 private:
  void BreakNearestWall();
};
