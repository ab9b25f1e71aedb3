#pragma once
// What the browser page learns from the game (web/pre.js keeps it in window.holeway): the frames
// played, the level and its outcome, and when the save folder changed. Nothing natively.
class Session;

namespace PageStatus {
// Tells the page after every write to the save folder, so it copies the folder to IndexedDB.
void Connect();
// After a drawn frame: the frame count, the level and how it stands; the scene when it changed.
void AfterFrame(const Session& session);
}  // namespace PageStatus
