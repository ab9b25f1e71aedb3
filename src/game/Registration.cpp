#include "game/Registration.h"

#include "engine/ComponentRegistry.h"
#include "game/GameC.h"

void RegisterGameComponents() { ComponentRegistry::Instance().Register<GameC>("GameC"); }
