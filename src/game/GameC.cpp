#include "game/GameC.h"

#include "camera/CameraController.h"
#include "squad/CharactersManager.h"
#include "squad/Helicopter.h"
#include "squad/OptionalManager.h"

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

void GameC::OnEnable() {
  CharactersManager::LoseAction.Add(this, &GameC::OnLose);
  CharactersManager::WinAction.Add(this, &GameC::OnWin);
}

void GameC::OnDisable() {
  CharactersManager::LoseAction.Remove(this, &GameC::OnLose);
  CharactersManager::WinAction.Remove(this, &GameC::OnWin);
}

void GameC::OnLose() { LevelEnd(false); }

void GameC::OnWin() {
  // A win announced after the end (a late arrival at the finish) must not send the helicopter
  // or stop the camera again.
  if (_isFinished) return;
  if (Helicopter* helicopter = Helicopter::FinishHelicopter.Get()) helicopter->StartFly();
  // A test level may have no camera rig: asked quietly, so it plays without error lines.
  if (CameraController* camera = OptionalManager<CameraController>()) camera->SetEnabled(false);
  LevelEnd(true);
}

void GameC::AllRescue() { _isAllRescue = true; }
void GameC::LevelEnd(bool playerWin) {
  if (_isFinished) return;
  _isFinished = true;
  _playerWin = playerWin;
  OnLevelEnd.Invoke(playerWin);
}
