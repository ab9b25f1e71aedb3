#pragma once
// A lighter singleton base: the first created T is recorded; it never searches and a duplicate
// simply stays unrecorded.
#include <string>
#include <typeinfo>

#include "core/BehaviourSingleton.h"
#include "engine/Log.h"

template <class T>
class MonoSingletons : public Component {
 public:
  // The recorded live instance, or null after an information line.
  static T* Instance() {
    if (!IsLiveInstance(_instance.Get())) {
      Debug::Log(SingletonTypeName(typeid(T)) + " MonoSingletons is null");
      return nullptr;
    }
    return _instance.Get();
  }

 private:
  void Awake() override {
    if (!Instance()) _instance = static_cast<T*>(this);
  }

  static inline Handle<T> _instance;
};
