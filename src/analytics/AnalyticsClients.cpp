#include "analytics/AnalyticsClients.h"

#include "engine/World.h"

namespace {

// Every event is already durable when appended, so there is no buffer to flush: an uploader
// drains the outbox whenever it runs.
class OutboxEvents : public EventAnalyticsClient {
 public:
  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override {
    AnalyticsOutbox::Append(AnalyticsClients::kEvents, name, parameters);
  }
  void SendEventsBuffer() override {}
};

class OutboxProgression : public ProgressionAnalyticsClient {
 public:
  void Initialize() override {}
  void AddProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2) override {
    AnalyticsOutbox::Append(AnalyticsClients::kProgression, ProgressionStatusName(status),
                            {{"part1", AnalyticsValue::Text(part1)}, {"part2", AnalyticsValue::Text(part2)}});
  }
};

// Initialising has nothing to wait for here, so it finishes within the call.
class OutboxSocial : public SocialPlatformClient {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(const std::function<void()>& onInitialized) override {
    initialized = true;
    if (onInitialized) onInitialized();
  }
  void ActivateApp() override { AnalyticsOutbox::Append(AnalyticsClients::kSocial, "activate_app", {}); }

  bool initialized = false;
};

// The clients of one World: a new World is a new run, whose local social platform has not been
// initialised yet.
struct Clients {
  OutboxEvents localEvents;
  OutboxProgression localProgression;
  OutboxSocial localSocial;
  EventAnalyticsClient* events = nullptr;             // not owned; null: localEvents
  ProgressionAnalyticsClient* progression = nullptr;  // not owned; null: localProgression
  SocialPlatformClient* social = nullptr;             // not owned; null: localSocial
};

Clients& TheClients() { return WorldContext<Clients>(); }

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}

namespace AnalyticsClients {

EventAnalyticsClient& Events() {
  Clients& c = TheClients();
  return c.events ? *c.events : c.localEvents;
}

ProgressionAnalyticsClient& Progression() {
  Clients& c = TheClients();
  return c.progression ? *c.progression : c.localProgression;
}

SocialPlatformClient& Social() {
  Clients& c = TheClients();
  return c.social ? *c.social : c.localSocial;
}

void Use(EventAnalyticsClient* events, ProgressionAnalyticsClient* progression, SocialPlatformClient* social) {
  Clients& c = TheClients();
  c.events = events;
  c.progression = progression;
  c.social = social;
}

}  // namespace AnalyticsClients
