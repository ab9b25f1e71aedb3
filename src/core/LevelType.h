#pragma once
// The level's visual theme: ground, sky and the dust of dug ground follow it. The game
// controller holds a level's value; the effects below it only see the number.
#include <cstdint>

#include "engine/ComponentRegistry.h"

enum class LevelType : int32_t { Common = 0, Night = 1, Bank = 2, Red = 3, Green = 4 };
template <>
struct EnumNames<LevelType> {
  static constexpr EnumName<LevelType> list[] = {{"Common", LevelType::Common}, {"Night", LevelType::Night},
                                                 {"Bank", LevelType::Bank},     {"Red", LevelType::Red},
                                                 {"Green", LevelType::Green}};
};
