#pragma once
// The level label: shows the number of the level being played from its creation on, and again
// on every later level start.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Nuvora::UI {

class LevelUI : public Component {
 public:
  static void Reflect(TypeBuilder<LevelUI>& t);

  Handle<Text> levelText;              // set per scene
  std::string levelFormat = "Level {0}";  // argument 0: the level number

  // Listens for later level starts.
  void Init();
  // Shows level `levelNumber` in the label.
  void SetLevel(int levelNumber);
  // Plays this level again.
  void Restart();

 protected:
  void Awake() override;
};

}  // namespace Nuvora::UI
