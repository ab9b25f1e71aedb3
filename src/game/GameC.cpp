#include "game/GameC.h"

#include "analytics/AnalyticsHelper.h"
#include "camera/CameraController.h"
#include "core/CoroutineTemplate.h"
#include "engine/Haptics.h"
#include "engine/Time.h"
#include "game/SceneCustomManager.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"
#include "squad/CharactersManager.h"
#include "squad/Helicopter.h"
#include "core/OptionalManager.h"
#include "effects/VFXManager.h"
#include "squad/FightZone.h"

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
  ListenWhileEnabled(CharactersManager::LoseAction(), &GameC::OnLose);
  ListenWhileEnabled(CharactersManager::WinAction(), &GameC::OnWin);
  ListenWhileEnabled(CharactersManager::AllRescueAction(), &GameC::AllRescue);
  ListenWhileEnabled(FightZone::FightLostAction(), &GameC::OnLose);
  // The dust of dug ground follows this level's theme.
  VFXManager::SetThemeSource([self = Handle<GameC>(this)] { return self ? static_cast<int>(self->levelType) : 0; });
}

void GameC::Start() {
  // The books may have found nobody trapped before this controller listened.
  if (CharactersManager* books = OptionalManager<CharactersManager>(); books && books->IsAllRescued()) AllRescue();
  Time::SetTargetFrameRate(60);
  AnalyticsHelper::Init();
  int level = SceneCustomManager::GetNumberOfCurrentLevelOnStart();
  AnalyticsHelper::OnLevelStarted(level);
  Haptics::SetEnabled(SLS::Data().Settings.VibrationEnabled.Value());
  OnLevelStart.Invoke(level);
  // The clients are told again with the overlay's set-up, a frame later.
  Listen(OnInitComplite, [] { AnalyticsHelper::Init(); });
  // The overlay sets itself up on this, so it hears it after every level-start handler ran.
  CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] { OnInitComplite.Invoke(); });
}

void GameC::OnLose() { LevelEnd(false); }

void GameC::OnWin() {
  // A win announced after the end (a late arrival at the finish) must not send the helicopter
  // or stop the camera again.
  if (_isFinished) return;
  if (Helicopter* helicopter = Helicopter::FinishHelicopter().Get()) helicopter->StartFly();
  // A test level may have no camera rig: asked quietly, so it plays without error lines.
  if (CameraController* camera = OptionalManager<CameraController>()) camera->SetEnabled(false);
  LevelEnd(true);
}

void GameC::AllRescue() { _isAllRescue = true; }

int GameC::CountStars() const {
  // The optional third-star task is whatever the level tagged; any of it still active costs it.
  bool thirdStarLeft = World::Current().FindWithTag(TAG_Star3Content) != nullptr;
  return _isAllRescue && !thirdStarLeft ? 3 : 2;
}

void GameC::LevelEnd(bool playerWin) {
  // The arena and the books both announce a last death, and a late arrival announces a second
  // win: the level ends once, so the saved count advances by one per won level.
  if (_isFinished) return;
  _isFinished = true;
  _playerWin = playerWin;
  if (playerWin) {
    // Read the finished level's number now; the saved counter is bumped a few lines below.
    int level = SceneCustomManager::GetNumberOfCurrentLevelOnStart();
    _stars = CountStars();
    OnStarsCounted.Invoke(_stars);
    CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
    if (!custom.active) TempSaveLoad::AddCompletedLevel();
    else if (custom.won) custom.won(_stars);
    Haptics::Success();
    AnalyticsHelper::CompleteLevel(level);
  } else {
    Haptics::Failure();
    AnalyticsHelper::FailLevel(SceneCustomManager::GetNumberOfCurrentLevelOnStart());
  }
  OnLevelEnd.Invoke(playerWin);
}

void GameC::NextLevel() {
  CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  if (custom.active && custom.next) return custom.next();
  SceneCustomManager::LoadNextLevel();
}

void GameC::RestartLevel() {
  CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  if (custom.active && custom.restart) return custom.restart();
  SceneCustomManager::Restart(0.0f);
}
