/*
 * Counts the requests to open the gate; the first opens it.
 */
#include "level/PlayerActivator.h"

void PlayerActivator::Reflect(TypeBuilder<PlayerActivator>&) {}

void PlayerActivator::DestroyThis() { ++_destroyThisCalls; }
