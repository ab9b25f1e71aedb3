#pragma once
// The level's menu: once the overlay is set up it listens for the end of the level and opens the
// win or the lose screen.
#include "engine/ComponentRegistry.h"
#include "ui/LoseUI.h"
#include "ui/WinUI.h"

class MenuUI : public Component {
 public:
  static void Reflect(TypeBuilder<MenuUI>& t);

  Handle<WinUI> winUI;    // set per scene
  Handle<LoseUI> loseUI;  // set per scene

  // The first menu created; later ones do not replace it.
  static MenuUI* Instance();

  // Listens for the level's end.
  void Init();
  // Opens the win screen on a win, the lose screen otherwise.
  void OnLevelEnd(bool playerWon);

 protected:
  void Awake() override;
  void Start() override;
};
