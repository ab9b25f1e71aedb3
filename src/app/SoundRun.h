#pragma once
// Sound for a window run, and the dump of every effect as WAV files. Headless runs call neither,
// so they never touch an audio device.
#include <memory>
#include <string>

class SoundSystem;

// The sound system installed as the game's sink, playing to the default audio device; without a
// device (or with SDL's audio failing) it is installed all the same and plays nothing, after one
// information line on the log.
std::unique_ptr<SoundSystem> StartWindowSound();
// Writes <id name>.wav for every effect into `dir` (made if missing); the exit code.
int RunSoundDump(const std::string& dir);
