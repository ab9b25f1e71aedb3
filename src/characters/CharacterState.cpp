/*
 * Turns a state number into readable text by indexing a table.
 */
#include "characters/CharacterState.h"

std::string CharacterStateName(CharacterState state) {
  // Entries stand in the enum's order: index 3 reads "Run", and 13 is already out of range.
  static const char* const kNames[kCharacterStateCount] = {
      "NotInitiated", "WaitStart", "WaitRescue", "Run",       "Fall",  "Fly", "Swim",
      "Climb",        "WaitFight", "Fight",      "FightWalk", "Dance", "Dead"};
  const int n = static_cast<int>(state);
  if (n < 0 || n >= kCharacterStateCount) return "CharacterState(" + std::to_string(n) + ")";
  return kNames[n];
}
