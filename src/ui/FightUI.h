#pragma once
// The fight HUD: one small widget per fighting squad member and per enemy. It appears as the
// fight begins and goes away two seconds after the result. The characters manager opens it
// (again, with the whole fighting list, when a late arrival joins); the arena closes it.
#include <vector>

#include "characters/EnemyCharacter.h"
#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"
#include "ui/CharacterHealthWidget.h"

class FightUI : public BehaviourSingleton<FightUI> {
 public:
  static void Reflect(TypeBuilder<FightUI>& t);

  // Set per scene.
  Handle<GameObject> fightUI;                        // the HUD's root, inactive outside a fight
  std::vector<Handle<CharacterHealthWidget>> players;  // slots, in display order
  std::vector<Handle<CharacterHealthWidget>> enemies;

  // Binds the widgets by index, hides the surplus ones and opens the HUD.
  void OnStartFight(const std::vector<Handle<PlayerCharacter>>& playerCharacters,
                    const std::vector<Handle<EnemyCharacter>>& enemyCharacters);
  // Hides the HUD two seconds from now.
  void OnStopFight();

 protected:
  void Awake() override;
};
