#pragma once
// The fight HUD: one small widget per fighting squad member and per enemy, or, on a side with
// more fighters than slots, one picture and the count still standing. It appears as the fight
// begins and goes away two seconds after the result, its "VS" badge at once. The characters
// manager opens it (again, with the whole fighting list, when a late arrival joins): a fighter
// keeps its slot for the whole fight, so the fallen stay crossed where they fell and newcomers
// take free slots. The arena closes it.
#include <vector>

#include "engine/ui/Text.h"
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
  // May be left empty: without a compact view a side's surplus fighters get no slot.
  Handle<GameObject> playersCompact;  // shown instead of the slots when they are too few
  Handle<Text> playersCount;
  Handle<GameObject> enemiesCompact;
  Handle<Text> enemiesCount;
  Handle<GameObject> versus;  // the badge between the sides, shown while the fight is on

  // Binds the widgets (see above), hides the unused ones and opens the HUD.
  void OnStartFight(const std::vector<Handle<PlayerCharacter>>& playerCharacters,
                    const std::vector<Handle<EnemyCharacter>>& enemyCharacters);
  // Hides the "VS" badge now and the HUD two seconds from now.
  void OnStopFight();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The fighters each compact view counts; not owned.
  std::vector<Handle<CharacterBase>> _playersCounted, _enemiesCounted;
};
