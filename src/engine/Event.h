#pragma once
// A multicast callback. Handlers are added with a key (usually the listener object and its
// method) so the same handler can be removed again. Invoke iterates over a copy of the list, so
// handlers are free to subscribe, unsubscribe or destroy objects mid-call. A handler removed
// during a raise is not called afterwards in that raise; one added during a raise is called from
// the next raise on.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Adds a handler under an opaque key; returns the key for Remove.
  uint64_t Add(Fn fn) {
    uint64_t id = ++_nextId;
    _entries.push_back(std::make_shared<Entry>(Entry{Key{nullptr, {}, id}, std::move(fn), false}));
    return id;
  }
  void Remove(uint64_t id) { RemoveWhere([&](const Key& k) { return k.token == id; }); }

  // Adds `(obj->*method)(args...)`; the same pair removes it.
  template <class C, class M>
  void Add(C* obj, M method) {
    Key key{obj, MethodBytes(method), 0};
    _entries.push_back(std::make_shared<Entry>(
        Entry{key, [obj, method](Args... args) { (obj->*method)(args...); }, false}));
  }
  template <class C, class M>
  void Remove(C* obj, M method) {
    auto bytes = MethodBytes(method);
    // Removes one registration, the latest, as multicast delegates do.
    for (size_t i = _entries.size(); i-- > 0;) {
      if (_entries[i]->key.obj == obj && _entries[i]->key.method == bytes) {
        _entries[i]->removed = true;
        _entries.erase(_entries.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  // Removes every handler added for `obj`.
  void RemoveAll(const void* obj) { RemoveWhere([&](const Key& k) { return k.obj == obj; }); }
  void Clear() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
  }

  void Invoke(Args... args) const {
    auto snapshot = _entries;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  size_t Count() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

 private:
  struct Key {
    const void* obj;
    std::vector<unsigned char> method;
    uint64_t token;
  };
  struct Entry {
    Key key;
    Fn fn;
    bool removed;
  };
  template <class M>
  static std::vector<unsigned char> MethodBytes(M method) {
    std::vector<unsigned char> bytes(sizeof(M));
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }
  template <class P>
  void RemoveWhere(P pred) {
    for (auto it = _entries.begin(); it != _entries.end();) {
      if (pred((*it)->key)) {
        (*it)->removed = true;
        it = _entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::vector<std::shared_ptr<Entry>> _entries;
  uint64_t _nextId = 0;
};
