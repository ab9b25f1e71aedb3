/*
 * Asks the world for a delayed removal whenever the component is enabled.
 */
#include "level/AutoDestroy.h"

#include "engine/World.h"

void AutoDestroy::Reflect(TypeBuilder<AutoDestroy>& t) { t.Field("sec", &AutoDestroy::sec); }

void AutoDestroy::OnEnable() { World::Current().Destroy(gameObject(), sec); }
