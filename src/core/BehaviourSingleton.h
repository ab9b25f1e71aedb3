#pragma once
// The scene-singleton base of the managers: a lazily found Instance per T (recorded on the
// current World, so a new World starts with none), duplicate removal on creation, and optional
// survival across scene loads.
//
//   class GameC : public BehaviourSingleton<GameC> {
//    public:
//     static void Reflect(TypeBuilder<GameC>& t) { ReflectSingleton(t); t.Field(...); }
//    protected:
//     void Awake() override { BehaviourSingleton::Awake(); ... }   // base first
//   };
#include <string>
#include <typeinfo>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"

// The short class name of a type ("GameC"), without namespaces.
std::string SingletonTypeName(const std::type_info& type);
// Whether a recorded instance still counts: not destroyed, and neither it nor its object (nor an
// ancestor) is waiting for a requested destroy.
bool IsLiveInstance(const Component* instance);
// Writes the error line for a singleton read that found no instance.
void LogMissingSingleton(const std::string& typeName);

// Usual instances die with their scene, DontDestroyOnLoad ones survive loads.
enum class SingletonType { Usual = 0, DontDestroyOnLoad = 1 };
template <>
struct EnumNames<SingletonType> {
  static constexpr EnumName<SingletonType> list[] = {{"Usual", SingletonType::Usual},
                                                     {"DontDestroyOnLoad", SingletonType::DontDestroyOnLoad}};
};

template <class T>
class BehaviourSingleton : public Component {
 public:
  using SingletonType = ::SingletonType;

  // The live instance, searched for in the loaded scenes while none is recorded; null (with an
  // error line) when there is none.
  static T* Instance() {
    Handle<T>& instance = Recorded();
    if (IsLiveInstance(instance.Get())) return instance.Get();
    instance = World::Current().FindObjectOfType<T>();
    if (!instance) LogMissingSingleton(TypeName());
    return instance.Get();
  }
  // Whether a live instance is recorded; never searches or logs.
  static bool IsInitiated() { return IsLiveInstance(Recorded().Get()); }

  // Set per scene: Usual instances die with their scene, DontDestroyOnLoad ones survive loads.
  SingletonType singletonType = SingletonType::Usual;

  // Declares the base's tuning field; derived types call it from their own Reflect.
  static void ReflectSingleton(TypeBuilder<T>& t) {
    t.template Field<SingletonType>("singletonType", &T::singletonType);
  }

 protected:
  // Records the first instance; a later one removes itself (only the component when Usual, the
  // whole object when DontDestroyOnLoad). A derived Awake calls this first; a duplicate can tell
  // it lost by !IsLiveInstance(this).
  void Awake() override {
    static_assert(std::is_base_of_v<BehaviourSingleton<T>, T>, "BehaviourSingleton<T>: T must derive from it");
    T* self = static_cast<T*>(this);
    Handle<T>& instance = Recorded();
    if (!IsLiveInstance(instance.Get())) {
      instance = self;
      if (singletonType == SingletonType::DontDestroyOnLoad) {
        transform().SetParent(nullptr);
        World::Current().DontDestroyOnLoad(gameObject());
      }
      return;
    }
    if (instance.Get() == self) return;
    if (singletonType == SingletonType::DontDestroyOnLoad)
      World::Current().Destroy(gameObject());
    else
      World::Current().Destroy(this);
  }

 private:
  static const std::string& TypeName() {
    static const std::string name = SingletonTypeName(typeid(T));
    return name;
  }

  // The current World's record of the instance: a handle, so a destroyed one reads as null.
  struct Slot {
    Handle<T> instance;
  };
  static Handle<T>& Recorded() { return WorldContext<Slot>().instance; }
  static constexpr bool NEED_DEBUG = false;
};
