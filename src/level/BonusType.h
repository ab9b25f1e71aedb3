#pragma once
// The kind of a pickup, as the level records it; no behaviour branches on it.
#include <cstdint>

#include "engine/EnumNames.h"

enum class BonusType : int32_t { Unknown = 0, Bomb = 1, Coin = 2, Diamond = 3, Ring = 4 };
template <>
struct EnumNames<BonusType> {
  static constexpr EnumName<BonusType> list[] = {{"Unknown", BonusType::Unknown}, {"Bomb", BonusType::Bomb},
                                                 {"Coin", BonusType::Coin},       {"Diamond", BonusType::Diamond},
                                                 {"Ring", BonusType::Ring}};
};
