#pragma once
// A pluggable way to put a level in front of the player, handed the number announced at level
// start by LevelsController.
class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;
  // Builds or opens the level of `number`.
  virtual void LoadLevel(int number) = 0;
  // Builds or opens the current level again.
  virtual void Reload() = 0;
  // How many levels it can give.
  virtual int LevelsCount() const = 0;
};
