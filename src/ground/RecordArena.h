#pragma once
// Chunked storage for a mesh's point and triangle records. Addresses never move, so the records
// can point at each other; nothing is freed one by one (a purged face record stays until its
// mesh dies, which bounds the memory by the grid size), and Clear() keeps the chunks, so the
// walls rebuilt on every press reuse the same memory instead of allocating.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class T, size_t kChunk = 512>
class RecordArena {
 public:
  // A record in its construction state; valid until Clear() or the arena's end.
  T* Create() {
    if (_used == _chunks.size() * kChunk) _chunks.push_back(std::unique_ptr<T[]>(new T[kChunk]));
    T* slot = &_chunks[_used / kChunk][_used % kChunk];
    ++_used;
    // Rebuilt in place: no temporary record to clear and copy.
    slot->~T();
    return new (slot) T;
  }
  // Forgets every record; the memory is reused by later Create() calls.
  void Clear() { _used = 0; }
  size_t size() const { return _used; }

 private:
  std::vector<std::unique_ptr<T[]>> _chunks;
  size_t _used = 0;
};
