#pragma once
// A stack of idle objects: Create takes the last stored one or makes a new one; Store resets and
// keeps it. The pool never destroys objects and never limits their number.
#include <functional>
#include <utility>
#include <vector>

template <class T>
class Pool {
 public:
  Pool(int initialBufferSize, std::function<T()> customCreationFunc = {}, std::function<void(T&)> ResetAction = {},
       std::function<void(T&)> OnetimeInitAction = {})
      : _customCreationFunc(std::move(customCreationFunc)),
        _resetAction(std::move(ResetAction)),
        _onetimeInitAction(std::move(OnetimeInitAction)) {
    if (initialBufferSize > 0) _objectStack.reserve(static_cast<size_t>(initialBufferSize));
  }

  // The last stored object, or a new one (given its one-time initialisation).
  T Create() {
    if (!_objectStack.empty()) {
      T obj = std::move(_objectStack.back());
      _objectStack.pop_back();
      return obj;
    }
    T obj = _customCreationFunc ? _customCreationFunc() : T{};
    if (_onetimeInitAction) _onetimeInitAction(obj);
    return obj;
  }
  // Resets the object and keeps it for the next Create.
  void Store(T obj) {
    if (_resetAction) _resetAction(obj);
    _objectStack.push_back(std::move(obj));
  }
  // The number of idle objects.
  int GetSize() const { return static_cast<int>(_objectStack.size()); }

 private:
  const std::function<T()> _customCreationFunc;
  std::vector<T> _objectStack;  // used as a stack: back is the top
  const std::function<void(T&)> _resetAction;
  const std::function<void(T&)> _onetimeInitAction;
};
