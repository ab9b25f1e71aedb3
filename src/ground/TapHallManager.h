#pragma once
// Turns the player's touches into growing digs on the ground blocks.
class TapHallManager {
 public:
  static constexpr float GRID_SIZE = 0.35f;  // target spacing of ground grid points
};
