#pragma once
// The per-level game controller: it holds the level's visual theme, which picks the dust of dug
// ground, and ends the level when the squad's books declare it won or lost.
#include <cstdint>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

// The level's visual theme: ground, sky and the dust of dug ground follow it.
enum class LevelType : int32_t { Common = 0, Night = 1, Bank = 2, Red = 3, Green = 4 };
template <>
struct EnumBounds<LevelType> {
  static constexpr int64_t min = 0, max = 4;
};

class GameC : public BehaviourSingleton<GameC> {
 public:
  static void Reflect(TypeBuilder<GameC>& t);

  Event<> OnInitComplite;   // one frame after the level started
  Event<int> OnLevelStart;  // the level number
  Event<bool> OnLevelEnd;  // playerWin; raised once per level

  ::LevelType levelType = ::LevelType::Common;  // set per scene

  // The theme of the level's controller (its lookup reports a level without one).
  static ::LevelType LevelType();
  // Whether the level has ended, won or lost.
  static bool IsFinished();

  // The squad's books found nobody left: the level is lost.
  void OnLose();
  // The squad reached the finish: the helicopter leaves, the camera stops, the level is won.
  void OnWin();
  // Every trapped character is free (or there were none).
  void AllRescue();
  // Ends the level once; later announcements change nothing.
  void LevelEnd(bool playerWin);

  bool isFinished() const { return _isFinished; }
  bool isAllRescue() const { return _isAllRescue; }
  // How the level ended: won, and with how many stars (0 while playing or when lost).
  bool playerWin() const { return _playerWin; }
  int stars() const { return _stars; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isFinished = false;
  bool _isAllRescue = false;
  bool _playerWin = false;
  int _stars = 0;
};
