#pragma once
// A lighter singleton base: the first created T is recorded (per World); it never searches and a
// duplicate simply stays unrecorded.
#include <string>
#include <typeinfo>

#include "core/BehaviourSingleton.h"
#include "engine/Log.h"

template <class T>
class MonoSingletons : public Component {
 public:
  // The recorded live instance, or null after an information line.
  static T* Instance() {
    Handle<T>& instance = Recorded();
    if (!IsLiveInstance(instance.Get())) {
      Debug::Log(SingletonTypeName(typeid(T)) + " MonoSingletons is null");
      return nullptr;
    }
    return instance.Get();
  }

 private:
  void Awake() override {
    if (!Instance()) Recorded() = static_cast<T*>(this);
  }

  // Recorded on the current World, so a new World starts with none.
  struct Slot {
    Handle<T> instance;
  };
  static Handle<T>& Recorded() { return WorldContext<Slot>().instance; }
};
