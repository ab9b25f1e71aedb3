#include "game/GameC.h"

void GameC::Reflect(TypeBuilder<GameC>& t) {
  ReflectSingleton(t);
  t.Field("levelType", &GameC::levelType);
}

::LevelType GameC::LevelType() {
  GameC* game = Instance();
  return game ? game->levelType : ::LevelType::Common;
}
