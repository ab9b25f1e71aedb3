#pragma once
// A list with a fixed inline capacity: a grid point's triangle list never holds more than six
// entries, so keeping them inside the point avoids one heap block per point.
#include <cassert>
#include <cstddef>
#include <cstdint>

template <class T, size_t N>
class InlineList {
 public:
  void push_back(const T& value) {
    assert(_count < N && "InlineList: capacity exceeded; raise the capacity for this use");
    _items[_count++] = value;
  }
  // Removes the first entry equal to `value`, keeping the order of the rest; false if absent.
  bool Remove(const T& value) {
    for (size_t i = 0; i < _count; ++i) {
      if (_items[i] != value) continue;
      for (size_t j = i + 1; j < _count; ++j) _items[j - 1] = _items[j];
      --_count;
      return true;
    }
    return false;
  }
  bool Contains(const T& value) const {
    for (size_t i = 0; i < _count; ++i)
      if (_items[i] == value) return true;
    return false;
  }
  void clear() { _count = 0; }
  size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  const T& operator[](size_t i) const {
    assert(i < _count && "InlineList: index out of range");
    return _items[i];
  }
  const T* begin() const { return _items; }
  const T* end() const { return _items + _count; }

 private:
  static_assert(N < 256, "InlineList counts in one byte");
  T _items[N];  // only the first _count are meaningful; left unset so records build cheaply
  uint8_t _count = 0;
};
