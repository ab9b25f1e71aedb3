/*
 * Empties the outbox page by page, removing a page only after the transport accepted it, so a
 * refused batch stays stored.
 */
#include "analytics/AnalyticsTransport.h"

#include <cassert>

size_t DrainAnalyticsOutbox(AnalyticsTransport& transport, size_t batchSize) {
  assert(batchSize > 0 && "DrainAnalyticsOutbox: a batch holds at least one event");
  size_t delivered = 0;
  int64_t after = 0;
  while (true) {
    AnalyticsOutboxPage page = AnalyticsOutbox::Read(after, batchSize);
    if (page.lastId == after) return delivered;  // nothing left (or the store failed, logged)
    // A page holding only unreadable rows skips Send but is still removed.
    if (!page.events.empty() && !transport.Send(page.events)) return delivered;
    AnalyticsOutbox::RemoveThrough(page.lastId);
    delivered += page.events.size();
    if (page.end) return delivered;
    after = page.lastId;
  }
}
