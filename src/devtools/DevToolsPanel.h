#pragma once
// The development aids as buttons of the developer panels: play every animation tester of the
// loaded scenes, and dump the scenes' objects and component counts to the log.
#include <vector>

#include "engine/window/DevPanels.h"

// This frame's buttons, made from what the loaded scenes hold.
std::vector<DevPanels::Action> DevToolsActions();
