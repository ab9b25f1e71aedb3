#pragma once
// The haptic device of a window run: in the browser the page's vibration, natively the first
// haptic device or rumbling game controller SDL finds. Headless runs never open one.
#include <memory>

#include "engine/Haptics.h"

// The platform's device, or null where there is none (a desktop without a pad, a browser without
// vibration), so the patterns stay silent.
std::unique_ptr<Haptics::Device> OpenPlatformHaptics();
