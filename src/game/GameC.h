#pragma once
// The per-level game controller. For now it only holds the level's visual theme, which picks
// the dust of dug ground; starting and ending the level come with the game flow.
#include <cstdint>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"

// The level's visual theme: ground, sky and the dust of dug ground follow it.
enum class LevelType : int32_t { Common = 0, Night = 1, Bank = 2, Red = 3, Green = 4 };
template <>
struct EnumBounds<LevelType> {
  static constexpr int64_t min = 0, max = 4;
};

class GameC : public BehaviourSingleton<GameC> {
 public:
  static void Reflect(TypeBuilder<GameC>& t);

  ::LevelType levelType = ::LevelType::Common;  // set per scene

  // The theme of the level's controller (its lookup reports a level without one).
  static ::LevelType LevelType();
};
