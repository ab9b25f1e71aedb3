/*
 * Turns the start and the end of a level into calls on whatever clients AnalyticsClients holds at
 * that moment. A win and a loss share FinishLevel and differ only in the values passed on. Level
 * reports keep one order: event, flush, log entry, progression event. Clients are looked up at
 * every call, so one put in place through AnalyticsClients::Use receives the next report.
 */
#include "analytics/AnalyticsHelper.h"

#include "analytics/AnalyticsClients.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/DebugLogWindow.h"

namespace {
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

void WriteLog(const std::string& key, const std::string& value) {
  DebugLogWindow::Write(key, value, "Analytics", kGreen);
}

// Seconds of scaled game time since the level's scene came to life (0 outside a World).
float TimeInLevel() { return World::HasCurrent() ? Time::timeSinceLevelLoad() : 0.0f; }
}  // namespace

void AnalyticsHelper::Init() {
  AnalyticsClients::Progression().Initialize();
  SocialPlatformClient& social = AnalyticsClients::Social();
  if (social.IsInitialized()) {
    // A platform that is already initialised is activated directly; otherwise the callback does it
    // once initialising has finished.
    social.ActivateApp();
  } else {
    // One callback object for every Init, as a platform may keep the one it was given.
    static const std::function<void()> onInitialized = [] { AnalyticsClients::Social().ActivateApp(); };
    // The callback looks the client up again when it runs, so the activation goes to the client in
    // place by then.
    social.Init(onInitialized);
  }
  WriteLog("Init", "");
}

void AnalyticsHelper::OnLevelStarted(int levelNumber) {
  std::string level = GetAnalyticLevelName(levelNumber);
  SendYandexEvent("level_start", {{"level", AnalyticsValue::Text(level)}});
  // The flush follows the report, so the event just handed over is among those the client is asked
  // to send.
  AnalyticsClients::Events().SendEventsBuffer();
  WriteLog("StartLevel", level);
  AnalyticsClients::Progression().AddProgressionEvent(ProgressionStatus::Start, "Game", level);
}

void AnalyticsHelper::CompleteLevel(int levelNumber) { FinishLevel(levelNumber, true); }

void AnalyticsHelper::FailLevel(int levelNumber) { FinishLevel(levelNumber, false); }

void AnalyticsHelper::FinishLevel(int levelNumber, bool won) {
  std::string level = GetAnalyticLevelName(levelNumber);
  SendYandexEvent("level_finish", {{"level", AnalyticsValue::Text(level)},
                                   {"result", AnalyticsValue::Bool(won)},
                                   {"time", AnalyticsValue::Float(TimeInLevel())},
                                   {"progress", AnalyticsValue::Int(won ? 100 : 0)}});
  AnalyticsClients::Events().SendEventsBuffer();
  WriteLog(won ? "CompleteLevel" : "FailLevel", level);
  AnalyticsClients::Progression().AddProgressionEvent(won ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                                      "Game", level);
}

void AnalyticsHelper::SendYandexEvent(const std::string& _event_name, const AnalyticsParameters& _parameters) {
  AnalyticsClients::Events().ReportEvent(_event_name, _parameters);
}

std::string AnalyticsHelper::GetAnalyticLevelName(int levelNumber) { return "Level_" + std::to_string(levelNumber); }
