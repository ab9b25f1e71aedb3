#include "ui/FightUI.h"

#include <algorithm>

#include "core/CoroutineTemplate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "squad/CharactersManager.h"
#include "squad/FightZone.h"

void FightUI::Reflect(TypeBuilder<FightUI>& t) {
  ReflectSingleton(t);
  t.Field("fightUI", &FightUI::fightUI)
      .Field("players", &FightUI::players)
      .Field("enemies", &FightUI::enemies)
      .Field("playersCompact", &FightUI::playersCompact)
      .Field("playersCount", &FightUI::playersCount)
      .Field("enemiesCompact", &FightUI::enemiesCompact)
      .Field("enemiesCount", &FightUI::enemiesCount)
      .Field("versus", &FightUI::versus);
}

void FightUI::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  if (!fightUI) Debug::LogError("FightUI on \"" + gameObject()->name + "\": fightUI is not set; the fight HUD stays hidden");
  Listen(CharactersManager::FightersChosenAction(), &FightUI::OnStartFight);
  Listen(FightZone::FightStoppedAction(), &FightUI::OnStopFight);
}

namespace {
void SetShown(const Handle<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Puts each character on a slot: the one already showing it, else the first free one (hidden,
// or bound to nobody). Slots of characters no longer listed keep them (the fallen stay crossed).
// A fresh HUD starts with every slot hidden. Characters beyond the slots get none.
template <class C>
void Bind(const std::vector<Handle<CharacterHealthWidget>>& slots, const std::vector<Handle<C>>& characters, bool fresh) {
  if (fresh)
    for (const auto& slot : slots)
      if (slot) slot->gameObject()->SetActive(false);
  for (const Handle<C>& character : characters) {
    CharacterBase* c = character.Get();
    if (!c) continue;
    auto showing = std::find_if(slots.begin(), slots.end(), [&](const Handle<CharacterHealthWidget>& s) {
      return s && s->gameObject()->activeSelf() && s->characterBase() == c;
    });
    if (showing != slots.end()) continue;
    auto free = std::find_if(slots.begin(), slots.end(), [](const Handle<CharacterHealthWidget>& s) {
      return s && (!s->gameObject()->activeSelf() || !s->characterBase());
    });
    if (free == slots.end()) break;
    (*free)->Initiate(c);
    (*free)->gameObject()->SetActive(true);
  }
}

// A side: its slots, or its compact view when it has one and the slots are too few.
template <class C>
void ShowSide(const std::vector<Handle<CharacterHealthWidget>>& slots, const std::vector<Handle<C>>& characters,
              const Handle<GameObject>& compact, std::vector<Handle<CharacterBase>>& counted, bool fresh) {
  if (fresh) counted.clear();
  for (const Handle<C>& c : characters)
    if (c && std::find(counted.begin(), counted.end(), Handle<CharacterBase>(c.Get())) == counted.end())
      counted.emplace_back(c.Get());
  const bool tooMany = compact && counted.size() > slots.size();
  SetShown(compact, tooMany);
  if (!tooMany) {
    Bind(slots, characters, fresh);
    return;
  }
  for (const auto& slot : slots)
    if (slot) slot->gameObject()->SetActive(false);
}

int Standing(const std::vector<Handle<CharacterBase>>& counted) {
  int n = 0;
  for (const auto& c : counted) n += c && !c->IsDead();
  return n;
}

void ShowCount(const Handle<GameObject>& compact, const Handle<Text>& label, const std::vector<Handle<CharacterBase>>& counted) {
  if (!compact || !compact->activeInHierarchy() || !label) return;
  label->SetText("\u00d7" + std::to_string(Standing(counted)));
}
}  // namespace

void FightUI::OnStartFight(const std::vector<Handle<PlayerCharacter>>& playerCharacters,
                           const std::vector<Handle<EnemyCharacter>>& enemyCharacters) {
  GameObject* root = fightUI.Get();
  const bool fresh = !root || !root->activeSelf();
  ShowSide(players, playerCharacters, playersCompact, _playersCounted, fresh);
  ShowSide(enemies, enemyCharacters, enemiesCompact, _enemiesCounted, fresh);
  SetShown(versus, true);
  if (root) root->SetActive(true);
  Update();
}

void FightUI::Update() {
  ShowCount(playersCompact, playersCount, _playersCounted);
  ShowCount(enemiesCompact, enemiesCount, _enemiesCounted);
}

void FightUI::OnStopFight() {
  SetShown(versus, false);
  // Each call hides the HUD two seconds after itself; a fight that opens it again meanwhile is
  // still hidden by the earlier call.
  CoroutineTemplate::WaitAndDoCoroutine(this, 2.0f, [this] {
    if (GameObject* root = fightUI.Get()) root->SetActive(false);
  });
}
