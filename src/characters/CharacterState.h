#pragma once
// The states of a stick figure, shared by squad members and enemies. Scene files give the name
// or the number; anything outside the list is bad data and is refused with the field named.
#include <cstdint>
#include <iterator>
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
struct EnumNames<CharacterState> {
  static constexpr EnumName<CharacterState> list[] = {
      {"NotInitiated", CharacterState::NotInitiated}, {"WaitStart", CharacterState::WaitStart},
      {"WaitRescue", CharacterState::WaitRescue},     {"Run", CharacterState::Run},
      {"Fall", CharacterState::Fall},                 {"Fly", CharacterState::Fly},
      {"Swim", CharacterState::Swim},                 {"Climb", CharacterState::Climb},
      {"WaitFight", CharacterState::WaitFight},       {"Fight", CharacterState::Fight},
      {"FightWalk", CharacterState::FightWalk},       {"Dance", CharacterState::Dance},
      {"Dead", CharacterState::Dead}};
};
static_assert(std::size(EnumNames<CharacterState>::list) == kCharacterStateCount, "a name for every state");
