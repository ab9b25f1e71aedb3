#pragma once
// The kind of a pickup, as the level records it; no behaviour branches on it.
#include <cstdint>

template <class T>
struct EnumBounds;

enum class BonusType : int32_t { Unknown = 0, Bomb = 1, Coin = 2, Diamond = 3, Ring = 4 };
template <>
struct EnumBounds<BonusType> {
  static constexpr int64_t min = 0, max = 4;
};
