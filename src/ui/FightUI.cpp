#include "ui/FightUI.h"

#include "core/CoroutineTemplate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"

void FightUI::Reflect(TypeBuilder<FightUI>& t) {
  ReflectSingleton(t);
  t.Field("fightUI", &FightUI::fightUI).Field("players", &FightUI::players).Field("enemies", &FightUI::enemies);
}

void FightUI::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  if (!fightUI) Debug::LogError("FightUI on \"" + gameObject()->name + "\": fightUI is not set; the fight HUD stays hidden");
  Listen(CharactersManager::FightersChosenAction(), &FightUI::OnStartFight);
  Listen(FightZone::FightStoppedAction(), &FightUI::OnStopFight);
}

namespace {
// Binds slot i to character i; slots beyond the characters are hidden, characters beyond the
// slots get none. A slot that gets a character is shown: a late arrival may land on a slot an
// earlier, smaller fight hid.
template <class C>
void Bind(const std::vector<Handle<CharacterHealthWidget>>& slots, const std::vector<Handle<C>>& characters) {
  for (size_t i = 0; i < slots.size(); ++i) {
    CharacterHealthWidget* slot = slots[i].Get();
    if (!slot) continue;
    if (i < characters.size()) {
      slot->Initiate(characters[i].Get());
      slot->gameObject()->SetActive(true);
    } else {
      slot->gameObject()->SetActive(false);
    }
  }
}
}  // namespace

void FightUI::OnStartFight(const std::vector<Handle<PlayerCharacter>>& playerCharacters,
                           const std::vector<Handle<EnemyCharacter>>& enemyCharacters) {
  Bind(players, playerCharacters);
  Bind(enemies, enemyCharacters);
  if (GameObject* root = fightUI.Get()) root->SetActive(true);
}

void FightUI::OnStopFight() {
  // Each call hides the HUD two seconds after itself; a fight that opens it again meanwhile is
  // still hidden by the earlier call.
  CoroutineTemplate::WaitAndDoCoroutine(this, 2.0f, [this] {
    if (GameObject* root = fightUI.Get()) root->SetActive(false);
  });
}
