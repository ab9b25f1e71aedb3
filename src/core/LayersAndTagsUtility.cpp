/*
 * Resolves layer names to numbers through an array kept per World.
 */
#include "core/LayersAndTagsUtility.h"

#include <array>

#include "engine/World.h"

struct LayersAndTagsUtility::LayerNumbers {
  // Starts at -1 because 0 is a usable layer number and would pass as already found.
  LayerNumbers() { numbers.fill(-1); }
  std::array<int, static_cast<size_t>(Slot::Count)> numbers;
};

int LayersAndTagsUtility::Lookup(Slot slot, const std::string& name) {
  int& cached = WorldContext<LayerNumbers>().numbers[static_cast<size_t>(slot)];
  if (cached == -1) cached = LayerMask::NameToLayer(name);
  return cached;
}
