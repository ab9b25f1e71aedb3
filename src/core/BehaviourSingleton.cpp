/*
 * Supports the singleton bases with the parts that do not depend on the class: turning a type into
 * a short readable name, judging whether a recorded instance counts, and reporting a failed
 * search.
 */
#include "core/BehaviourSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'ed buffer, so free has to release it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Managers are named by their class alone, as a scene author knows them.
  if (name.find('<') == std::string::npos) {
    // Names with template arguments stay whole: cutting ns::A<ns::B> at its last colons would
    // leave "B>".
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
  }
  return name;
}

bool IsLiveInstance(const Component* instance) { return instance && instance->IsAlive(); }

void LogMissingSingleton(const std::string& typeName) {
  Debug::LogError("Instance of " + typeName + " Singleton hasn't been found. Make sure that there's one object of " +
                  typeName + " on the scene before trying to access it");
}
