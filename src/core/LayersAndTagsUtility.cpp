#include "core/LayersAndTagsUtility.h"

int LayersAndTagsUtility::Lookup(int& cached, const std::string& name) {
  if (cached == -1) cached = LayerMask::NameToLayer(name);
  return cached;
}
