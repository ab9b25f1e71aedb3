/*
 * Forwards the level number from GameC's OnLevelStart to whichever level provider is attached.
 * Awake claims the per-World instance slot, then Start subscribes. The provider is looked up
 * afresh on every call, so one attached later is still found.
 */
#include "game/LevelsController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {
// The current World's first levels controller.
struct FirstLevelsController {
  Handle<LevelsController> instance;
};
}  // namespace

void LevelsController::Reflect(TypeBuilder<LevelsController>& t) {
  t.Field("levelProvider", &LevelsController::levelProviderObject);
}

ILevelProvider* LevelsController::levelProvider() const {
  GameObject* holder = levelProviderObject.Get();
  if (!holder) return nullptr;
  // The cast is needed because ILevelProvider is not a Component; with two live providers on the
  // object, the earlier in component order wins.
  for (auto& c : holder->components())
    if (auto* p = dynamic_cast<ILevelProvider*>(c.get()); p && c->IsAlive()) return p;
  return nullptr;
}

int LevelsController::LevelsCount() const {
  ILevelProvider* p = levelProvider();
  return p ? p->LevelsCount() : 0;
}

LevelsController* LevelsController::Instance() { return WorldContext<FirstLevelsController>().instance.Get(); }

void LevelsController::Awake() {
  Handle<LevelsController>& first = WorldContext<FirstLevelsController>().instance;
  // A later controller leaves a filled slot alone but still subscribes in Start, so it loads
  // levels too.
  if (!first) first = this;
  if (!levelProvider()) Debug::LogWarning("Провайдер не выбран! Так это не работает");
}

void LevelsController::Start() {
  if (GameC* game = GameC::Instance()) {
    Listen(game->OnLevelStart, &LevelsController::LoadLevel);
  }
}

void LevelsController::LoadLevel(int levelNumber) {
  if (ILevelProvider* p = levelProvider()) p->LoadLevel(levelNumber);
}

void LevelsController::Reload() {
  if (ILevelProvider* p = levelProvider()) p->Reload();
}
