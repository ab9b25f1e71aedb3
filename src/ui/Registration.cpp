/*
 * Fills the shared ComponentRegistry with the UI component types, one Register call for each,
 * pairing the type with a name. The name is a plain string apart from the C++ type, so renaming a
 * class leaves its registered name unchanged.
 */
#include "ui/Registration.h"

#include "engine/ComponentRegistry.h"
#include "ui/CanvasGroupUI.h"
#include "ui/CharacterHealthWidget.h"
#include "ui/EmojiManager.h"
#include "ui/EmojiWidget.h"
#include "ui/CoinsForm.h"
#include "ui/LevelUI.h"
#include "ui/LoadingScreen.h"
#include "ui/LoseUI.h"
#include "ui/MenuUI.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsUI.h"
#include "ui/StarAnimation.h"
#include "ui/StarsUI.h"
#include "ui/WinUI.h"
#include "ui/FightUI.h"
#include "ui/HideAtLevelEnd.h"
#include "ui/HudBand.h"
#include "ui/TextPill.h"
#include "ui/ProgressBar.h"
#include "ui/StageProgress.h"
#include "ui/TutorialController.h"
#include "ui/TutorialCustomAnimation.h"

void RegisterGameUIComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<TutorialCustomAnimation>("TutorialCustomAnimation");
  registry.Register<FightUI>("FightUI");
  registry.Register<CharacterHealthWidget>("CharacterHealthWidget");
  registry.Register<EmojiManager>("EmojiManager");
  registry.Register<EmojiWidget>("EmojiWidget");
  // The registered names leave out the Nuvora::UI qualifier, so these types share one flat set of
  // names with the global classes.
  registry.Register<Nuvora::UI::TutorialController>("TutorialController");
  // TutorialItem, the base of this type, has a protected constructor and cannot be created on its
  // own, so the concrete tip is registered.
  registry.Register<Nuvora::UI::TutorialTip>("TutorialTip");
  registry.Register<Nuvora::UI::ProgressBar>("ProgressBar");
  registry.Register<StageProgress>("StageProgress");
  // The level's screens.
  registry.Register<CanvasGroupUI>("CanvasGroupUI");
  // WinUI and LoseUI derive from CanvasGroupUI but have their own Reflect, so each gets its own
  // entry.
  registry.Register<WinUI>("WinUI");
  registry.Register<LoseUI>("LoseUI");
  registry.Register<StarAnimation>("StarAnimation");
  registry.Register<MenuUI>("MenuUI");
  registry.Register<Nuvora::UI::LevelUI>("LevelUI");
  registry.Register<CoinsForm>("CoinsForm");
  registry.Register<Nuvora::UI::StarsUI>("StarsUI");
  registry.Register<LoadingScreen>("LoadingScreen");
  registry.Register<SettingsUI>("SettingsUI");
  registry.Register<PauseMenu>("PauseMenu");
  registry.Register<HudBand>("HudBand");
  registry.Register<TextPill>("TextPill");
  registry.Register<HideAtLevelEnd>("HideAtLevelEnd");
}
