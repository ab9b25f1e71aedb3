#pragma once
// A fixed row of star images: the first `count` show an earned star, the rest an empty slot.
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace Nuvora::UI {

class StarsUI : public Component {
 public:
  static void Reflect(TypeBuilder<StarsUI>& t);

  // Set per scene.
  std::vector<Handle<Image>> stars;
  std::string starIcon;            // an earned star
  std::string starBackgroundIcon;  // an empty slot

  // Earned look for images below `count`, empty look for the others.
  void SetCount(int count);
};

}  // namespace Nuvora::UI
