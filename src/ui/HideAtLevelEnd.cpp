#include "ui/HideAtLevelEnd.h"

#include "core/OptionalManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/GameC.h"

void HideAtLevelEnd::Start() {
  // A test level may have no game controller: then nothing ends it.
  if (GameC* game = OptionalManager<GameC>()) Listen(game->OnLevelEnd, [this](bool) { Hide(); });
}

void HideAtLevelEnd::Hide() {
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) g->SetEnabled(false);
}
