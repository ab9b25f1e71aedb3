#pragma once
// How a future uploader sends the outbox on: a transport takes one batch of events at a time,
// oldest first, and says whether it delivered them. The game has no network code; a real
// transport (an HTTP client, a platform's SDK) goes behind this interface.
#include <cstddef>
#include <vector>

#include "engine/AnalyticsOutbox.h"

class AnalyticsTransport {
 public:
  virtual ~AnalyticsTransport() = default;
  // Sends `batch` (oldest first); true when all of it was delivered, false to keep it for later.
  virtual bool Send(const std::vector<AnalyticsEvent>& batch) = 0;
};

// Sends the outbox through `transport` in batches of at most `batchSize` events and removes
// each delivered batch (with any unreadable rows among it), stopping at the first batch the
// transport refuses, which stays for the next drain. Returns how many events were delivered.
size_t DrainAnalyticsOutbox(AnalyticsTransport& transport, size_t batchSize = 100);
