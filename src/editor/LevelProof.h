#pragma once
// A level's proof: the input script of a play-test that won it, stamped with the fingerprint of
// the level's text it was won on. Any edit changes the text, so the stamp no longer matches and
// the level counts as unproven until it is won again.
#include <functional>
#include <string>

namespace LevelProof {

// A fingerprint of a level's text (64-bit FNV-1a, in hexadecimal).
std::string Fingerprint(const std::string& sceneText);
// The recording with the stamp line for `sceneText` put first (an input-script comment).
std::string Stamp(const std::string& recording, const std::string& sceneText);
// Whether `script` carries the stamp of exactly this text; else `why` says what is wrong.
bool Matches(const std::string& script, const std::string& sceneText, std::string& why);

// Plays the level with the recording and says whether it wins: "" when it does, else why not.
// The program hands one down (it runs a session); without one a matching stamp is all that is checked.
using Replayer = std::function<std::string(const std::string& sceneText, const std::string& script)>;
void SetReplayer(Replayer replayer);
// The stamp matches and, where a replayer is set, the recording still wins: "" or the reason.
std::string Check(const std::string& sceneText, const std::string& script);

}  // namespace LevelProof
