#pragma once
// The three outside services the game reports to, as the analytics facade calls them: an event
// service (named events with parameters, and a flush of its buffer), a progression service
// (start, complete and fail of a named level) and a social platform (initialise, app
// activation). The game ships no network code: by default each is a local client that appends
// what it is given to the durable outbox (AnalyticsOutbox) under its client name, for an
// uploader to send later. Tests, or a build with real services, put other clients in place.
#include <functional>
#include <string>

#include "engine/AnalyticsOutbox.h"

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail": the outbox's event name of a progression event.
const char* ProgressionStatusName(ProgressionStatus status);

class EventAnalyticsClient {
 public:
  virtual ~EventAnalyticsClient() = default;
  // Reports one event; it may wait in the client's buffer.
  virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  // Asks the client to send its buffered events now.
  virtual void SendEventsBuffer() = 0;
};

class ProgressionAnalyticsClient {
 public:
  virtual ~ProgressionAnalyticsClient() = default;
  virtual void Initialize() = 0;
  // One progression event: its status and the two parts of the level's name.
  virtual void AddProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2) = 0;
};

class SocialPlatformClient {
 public:
  virtual ~SocialPlatformClient() = default;
  virtual bool IsInitialized() const = 0;
  // Starts initialising; `onInitialized` is called once it has finished (it must outlive the call).
  virtual void Init(const std::function<void()>& onInitialized) = 0;
  // Reports that the app became active.
  virtual void ActivateApp() = 0;
};

namespace AnalyticsClients {
// The outbox's client names of the local clients.
inline constexpr const char* kEvents = "events";
inline constexpr const char* kProgression = "progression";
inline constexpr const char* kSocial = "social";

// The current World's clients: the local outbox clients unless others were put in place.
EventAnalyticsClient& Events();
ProgressionAnalyticsClient& Progression();
SocialPlatformClient& Social();

// Puts clients in place of the current World's local ones (not owned: they must outlive their
// use); a null one brings back the local client.
void Use(EventAnalyticsClient* events, ProgressionAnalyticsClient* progression, SocialPlatformClient* social);
}  // namespace AnalyticsClients
