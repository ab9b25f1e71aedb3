#pragma once
// What the game reports about the life of each level, and how: a static facade with no state
// of its own that formats the level's name and the events' parameters and calls the three
// outside clients (AnalyticsClients) in a fixed order, writing each report to the debug log
// window too. The level number is always the caller's; the facade never works it out.
#include <string>

#include "engine/AnalyticsOutbox.h"

class AnalyticsHelper {
 public:
  AnalyticsHelper() = delete;

  // Initialises the progression client, activates the app on the social platform (initialising
  // the platform first when it is not yet) and logs "Init".
  static void Init();
  // "level_start" with the level's name, a flush, the log entry, a progression start.
  static void OnLevelStarted(int levelNumber);
  // "level_finish" as won (result true, progress 100), a flush, the log entry, a progression complete.
  static void CompleteLevel(int levelNumber);
  // "level_finish" as lost (result false, progress 0), a flush, the log entry, a progression fail.
  static void FailLevel(int levelNumber);
  // Reports one event to the event client; it does not flush.
  static void SendYandexEvent(const std::string& _event_name, const AnalyticsParameters& _parameters);

 private:
  // "Level_7" for level 7.
  static std::string GetAnalyticLevelName(int levelNumber);
  static void FinishLevel(int levelNumber, bool won);
};
