#include "ui/LevelUI.h"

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
  if (Text* label = levelText.Get()) label->SetText(ui_format::Format(levelFormat, std::to_string(levelNumber)));
}

void LevelUI::Restart() {
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

}  // namespace Nuvora::UI
