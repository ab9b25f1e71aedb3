#pragma once
// Base of everything that lives in a scene (objects and components), and the handle type that
// every non-owner keeps instead of a pointer: once the target is gone the handle turns null.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>

class Object;

// Shared between an object and the handles to it; cleared when the object is destroyed.
struct Lifeline {
  Object* target = nullptr;  // not owned; null once destroyed
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return _instanceId; }
  // False from the moment a destroy is requested for it or, for objects and components, for any
  // object above it (the destroy may still be flushed at frame end).
  virtual bool IsAlive() const { return _lifeline->target != nullptr && !_destroyRequested; }
  const std::shared_ptr<Lifeline>& GetLifeline() const { return _lifeline; }

 protected:
  friend class World;
  friend class GameObject;
  bool _destroyRequested = false;

 private:
  std::shared_ptr<Lifeline> _lifeline;
  uint64_t _instanceId;
};

// A weak, non-owning reference; Get() returns null after its target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) {
    Reset(other.Get());
  }

  // The target, or null when it was never set or has been destroyed.
  T* Get() const { return (_lifeline && _lifeline->target) ? _target : nullptr; }
  T* operator->() const {
    T* t = Get();
    assert(t && "Handle target is gone: check the handle (if (handle)) before using it");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Whether the target exists and no destroy has been requested for it.
  bool IsAlive() const {
    T* t = Get();
    return t && static_cast<const Object*>(t)->IsAlive();
  }
  void Reset(T* target = nullptr) {
    _target = target;
    _lifeline = target ? static_cast<const Object*>(target)->GetLifeline() : nullptr;
  }
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  std::shared_ptr<Lifeline> _lifeline;
  T* _target = nullptr;  // not owned; valid only while _lifeline->target is set
};
