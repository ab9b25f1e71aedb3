#include "ui/LevelUI.h"

#include "engine/World.h"
#include "game/GameC.h"
#include "game/SceneCustomManager.h"
#include "ui/CompositeFormat.h"

namespace Nuvora::UI {

void LevelUI::Reflect(TypeBuilder<LevelUI>& t) {
  t.Field("levelText", &LevelUI::levelText).Field("levelFormat", &LevelUI::levelFormat);
  t.Operation("Restart", &LevelUI::Restart);
}

void LevelUI::Awake() {
  if (GameC* game = GameC::Instance()) Listen(game->OnInitComplite, &LevelUI::Init);
  // The level start may already have been announced: the number comes from the manager.
  SetLevel(SceneCustomManager::GetNumberOfCurrentLevelOnStart());
}

void LevelUI::Init() {
  if (GameC* game = GameC::Instance()) Listen(game->OnLevelStart, &LevelUI::SetLevel);
}

void LevelUI::SetLevel(int levelNumber) {
  Text* label = levelText.Get();
  if (!label) return;
  // A player's level has no number in the campaign: it shows its own name, cut to fit the label.
  const CustomLevelPlay& custom = WorldContext<CustomLevelPlay>();
  if (custom.active && !custom.label.empty()) {
    constexpr size_t kMaxShown = 18;
    label->SetText(custom.label.size() > kMaxShown ? custom.label.substr(0, kMaxShown - 3) + "..." : custom.label);
    return;
  }
  label->SetText(ui_format::Format(levelFormat, std::to_string(levelNumber)));
}

void LevelUI::Restart() {
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

}  // namespace Nuvora::UI
