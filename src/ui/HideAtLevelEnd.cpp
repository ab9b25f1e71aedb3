#include "ui/HideAtLevelEnd.h"

#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "game/GameC.h"

void HideAtLevelEnd::Start() {
  // A test level may have no game controller: then nothing ends it.
  if (GameC* game = OptionalManager<GameC>()) Listen(game->OnLevelEnd, [this](bool) { gameObject()->SetActive(false); });
}
