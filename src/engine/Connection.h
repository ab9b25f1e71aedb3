#pragma once
// The listener's end of an event subscription. Dropping it (or calling Disconnect) ends the
// subscription, so a listener that holds its connections can never be called after it is gone:
// no Remove to forget. Either end may go first: the event and its connections share only a flag.
#include <memory>
#include <utility>
#include <vector>

namespace event_detail {
struct SlotState {
  bool connected = true;
};
}  // namespace event_detail

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::shared_ptr<event_detail::SlotState> slot) : _slot(std::move(slot)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : _slot(std::move(other._slot)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _slot = std::move(other._slot);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  // Ends the subscription now; the handler is not called again, not even later in a raise
  // that is under way.
  void Disconnect() {
    if (_slot) _slot->connected = false;
    _slot.reset();
  }
  bool connected() const { return _slot && _slot->connected; }

 private:
  std::shared_ptr<event_detail::SlotState> _slot;  // shared with the event's entry
};

// A bag of connections that all end together (a listener's member, cleared or destroyed with it).
class Connections {
 public:
  void Add(Connection connection) { _all.push_back(std::move(connection)); }
  // Ends every subscription in the bag.
  void Clear() { _all.clear(); }

 private:
  std::vector<Connection> _all;
};
