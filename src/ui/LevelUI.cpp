/*
 * Keeps the label current in two steps: Awake subscribes Init to OnInitComplite, and Init in turn
 * subscribes SetLevel to OnLevelStart. The first number does not wait for either event.
 */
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
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add(this, &LevelUI::Init);
  // The level start may already have been announced: the number comes from the manager.
  SetLevel(SceneCustomManager::GetNumberOfCurrentLevelOnStart());
}

void LevelUI::Init() {
  if (GameC* game = GameC::Instance()) game->OnLevelStart.Add(this, &LevelUI::SetLevel);
}

void LevelUI::SetLevel(int levelNumber) {
  // With the default format, level 3 reads "Level 3".
  if (Text* label = levelText.Get()) label->SetText(ui_format::Format(levelFormat, std::to_string(levelNumber)));
}

void LevelUI::Restart() {
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

// Takes back both subscriptions, so a controller that outlives the label does not call into a
// destroyed object.
void LevelUI::OnDestroy() {
  if (GameC::IsInitiated()) {
    GameC::Instance()->OnInitComplite.RemoveAll(this);
    GameC::Instance()->OnLevelStart.RemoveAll(this);
  }
}

}  // namespace Nuvora::UI
