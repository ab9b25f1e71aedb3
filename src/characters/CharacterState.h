#pragma once
// The states of a stick figure, shared by squad members and enemies. Scene files store the
// number; a number outside the list is bad data and is refused with the field named.
#include <cstdint>
#include <string>

#include "engine/ComponentRegistry.h"

enum class CharacterState : int32_t {
  NotInitiated = 0,
  WaitStart = 1,
  WaitRescue = 2,
  Run = 3,
  Fall = 4,
  Fly = 5,
  Swim = 6,
  Climb = 7,
  WaitFight = 8,
  Fight = 9,
  FightWalk = 10,
  Dance = 11,
  Dead = 12,
};

inline constexpr int kCharacterStateCount = 13;

// The state's name ("Run"), or "CharacterState(n)" for a number outside the list.
std::string CharacterStateName(CharacterState state);

template <>
struct EnumBounds<CharacterState> {
  static constexpr int64_t min = 0, max = kCharacterStateCount - 1;
};
