#pragma once
// Runs one level from start to end. On start it sets the frame rate, analytics and haptics,
// announces the level, and one frame later tells the overlay that set-up is done. It keeps the
// level's visual theme, and when the squad's books report a win or a loss it closes the level
// exactly once: stars, the saved count, haptics, analytics and the end announcement.
#include <cstdint>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"
#include "core/LevelType.h"
#include "engine/Event.h"
#include <functional>


// A level played outside the campaign (a level file, the editor's play-test), on this World: its
// win leaves the campaign's count of completed levels alone and tells `won` its stars instead;
// the end screens' next and restart go to `next` and `restart` where they are set (a level file
// is in no build list, so the campaign's numbering cannot reload it).
struct CustomLevelPlay {
  bool active = false;
  std::string label;  // what the level label shows instead of a campaign number ("" keeps the number)
  std::function<void(int stars)> won;
  std::function<void()> next;
  std::string nextLabel;  // the win screen's key for `next` ("" keeps "Next level")
  std::function<void()> restart;
};

class GameC : public BehaviourSingleton<GameC> {
 public:
  static void Reflect(TypeBuilder<GameC>& t);

  static inline const std::string TAG_Star3Content = "Star3Content";

  Event<> OnInitComplite;   // one frame after the level started
  Event<int> OnLevelStart;  // the level number
  Event<bool> OnLevelEnd;   // playerWin; raised once per level
  Event<int> OnStarsCounted;  // a win's stars, told just before OnLevelEnd (the win screen shows them)

  ::LevelType levelType = ::LevelType::Common;  // set per scene

  // The theme of the level's controller (its lookup reports a level without one).
  static ::LevelType LevelType();
  // Whether the level has ended, won or lost.
  static bool IsFinished();

  // The squad's books found nobody left, or the arena was lost: the level is lost.
  void OnLose();
  // The squad reached the finish: the helicopter leaves, the camera stops, the level is won.
  void OnWin();
  // Every trapped character is free (or there were none).
  void AllRescue();
  // Ends the level once; later announcements change nothing.
  void LevelEnd(bool playerWin);
  // The win screen closed: the next level.
  void NextLevel();
  // The lose screen closed, or the restart button: this level again.
  void RestartLevel();

  // Stars a win would earn at this moment: 3 if all trapped characters got out and nothing
  // active tagged "Star3Content" remains, otherwise 2.
  int CountStars() const;

  bool isFinished() const { return _isFinished; }
  bool isAllRescue() const { return _isAllRescue; }
  // How the level ended: won, and with how many stars (0 while playing or when lost).
  bool playerWin() const { return _playerWin; }
  int stars() const { return _stars; }

 protected:
  void OnEnable() override;
  // The level start steps, on the level's first frame.
  void Start() override;

 private:
  bool _isFinished = false;
  bool _isAllRescue = false;
  bool _playerWin = false;
  int _stars = 0;
};
