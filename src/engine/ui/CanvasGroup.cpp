/*
 * Publishes the group's settings by name; combining nested groups is left to their users.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ComponentRegistry.h"

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
