#include "game/GameC.h"

void GameC::Reflect(TypeBuilder<GameC>& t) {
  ReflectSingleton(t);
  t.Field("levelType", &GameC::levelType);
}

::LevelType GameC::LevelType() {
  GameC* game = Instance();
  return game ? game->levelType : ::LevelType::Common;
}

bool GameC::IsFinished() {
  GameC* game = Instance();
  return game && game->_isFinished;
}

void GameC::OnEnable() {}
void GameC::OnDisable() {}
void GameC::OnLose() { LevelEnd(false); }
void GameC::OnWin() { LevelEnd(true); }
void GameC::AllRescue() { _isAllRescue = true; }
void GameC::LevelEnd(bool playerWin) {
  if (_isFinished) return;
  _isFinished = true;
  _playerWin = playerWin;
  OnLevelEnd.Invoke(playerWin);
}
