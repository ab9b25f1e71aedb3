#pragma once
// What the browser page learns from the game (web/pre.js keeps it in window.holeway): the frames
// played, the level and its outcome, and when the save folder changed; the game learns the
// phone's safe area from it. Nothing natively.
#include "engine/ScreenInsets.h"

class Session;

namespace PageStatus {
// Tells the page after every write to the save folder, so it copies the folder to IndexedDB.
void Connect();
// After a drawn frame: the frame count, the level and how it stands; the scene when it changed.
void AfterFrame(const Session& session);
// The page's safe-area insets (env(safe-area-inset-*)) in the canvas's pixels; none natively.
ScreenInsets SafeInsets();
}  // namespace PageStatus
