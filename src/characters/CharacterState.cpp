/*
 * Looks up a state's name, falling back to its number, as in CharacterState(13).
 */
#include "characters/CharacterState.h"

std::string CharacterStateName(CharacterState state) {
  const std::string_view name = EnumNameOf(state);
  return name.empty() ? "CharacterState(" + std::to_string(static_cast<int>(state)) + ")" : std::string(name);
}
