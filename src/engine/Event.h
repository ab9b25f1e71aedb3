#pragma once
// A multicast callback. Connect returns a Connection that the listener keeps: the handler runs
// until that connection is dropped or disconnected, so a destroyed listener is never called.
// Components usually connect through Component::ListenWhileEnabled / Listen, which hold the
// connection for them. Invoke iterates over a copy of the list, so handlers are free to connect,
// disconnect or destroy objects mid-call. A handler disconnected during a raise is not called
// afterwards in that raise; one connected during a raise is called from the next raise on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Connection.h"

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // Ends every subscription: connections held elsewhere read as disconnected.
  ~Event() { Clear(); }

  // Calls `fn` on every raise until the returned connection ends.
  Connection Connect(Fn fn) {
    Prune();
    auto slot = std::make_shared<event_detail::SlotState>();
    _entries.push_back(std::make_shared<Entry>(Entry{slot, std::move(fn)}));
    return Connection(std::move(slot));
  }
  // Calls `(obj->*method)(args...)` until the returned connection ends.
  template <class C, class M>
  Connection Connect(C* obj, M method) {
    return Connect([obj, method](Args... args) { (obj->*method)(args...); });
  }

  // Ends every subscription.
  void Clear() {
    for (auto& e : _entries) e->slot->connected = false;
    _entries.clear();
  }

  void Invoke(Args... args) const {
    auto snapshot = _entries;
    for (auto& e : snapshot)
      if (e->slot->connected) e->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  // The handlers still connected.
  size_t Count() const {
    size_t n = 0;
    for (auto& e : _entries) n += e->slot->connected ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    std::shared_ptr<event_detail::SlotState> slot;  // shared with the listener's Connection
    Fn fn;
  };
  // Drops entries whose connection ended, so connect/disconnect cycles do not pile up.
  void Prune() {
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->slot->connected; });
  }
  std::vector<std::shared_ptr<Entry>> _entries;
};
