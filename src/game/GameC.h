#pragma once
// The per-level game controller: it starts the level (frame rate, analytics, haptics, the level
// start and, a frame later, the set-up announcement the overlay waits for), holds the level's
// visual theme, and ends the level once when the squad's books declare it won or lost: stars,
// the saved count, haptics, analytics and the end announcement.
#include <cstdint>

#include "core/BehaviourSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

class WinUI;

// The level's visual theme: ground, sky and the dust of dug ground follow it.
enum class LevelType : int32_t { Common = 0, Night = 1, Bank = 2, Red = 3, Green = 4 };
template <>
struct EnumNames<LevelType> {
  static constexpr EnumName<LevelType> list[] = {{"Common", LevelType::Common}, {"Night", LevelType::Night},
                                                 {"Bank", LevelType::Bank},     {"Red", LevelType::Red},
                                                 {"Green", LevelType::Green}};
};

class GameC : public BehaviourSingleton<GameC> {
 public:
  static void Reflect(TypeBuilder<GameC>& t);

  static inline const std::string TAG_Star3Content = "Star3Content";

  Event<> OnInitComplite;   // one frame after the level started
  Event<int> OnLevelStart;  // the level number
  Event<bool> OnLevelEnd;   // playerWin; raised once per level

  ::LevelType levelType = ::LevelType::Common;  // set per scene
  Handle<WinUI> winUI;                          // set per scene: the win screen, told the stars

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

  // Stars a win gives now: 3 when every trapped character was freed and no active object tagged
  // "Star3Content" is left, else 2.
  int CountStars() const;

  bool isFinished() const { return _isFinished; }
  bool isAllRescue() const { return _isAllRescue; }
  // How the level ended: won, and with how many stars (0 while playing or when lost).
  bool playerWin() const { return _playerWin; }
  int stars() const { return _stars; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The level start steps, on the level's first frame.
  void Start() override;

 private:
  bool _isFinished = false;
  bool _isAllRescue = false;
  bool _playerWin = false;
  int _stars = 0;
};
