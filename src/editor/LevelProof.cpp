/*
 * Ties a recording to the exact level text it was won on, by a first line that holds the text's
 * fingerprint. Stamp writes that line, Matches compares it, and Check adds a replay when a
 * replayer has been set.
 */
#include "editor/LevelProof.h"

#include <cstdint>
#include <cstdio>

namespace LevelProof {
namespace {
constexpr const char kStampPrefix[] = "# proves level ";

// The replayer is process-wide by nature: the one way this program plays a level.
Replayer& TheReplayer() {
  static Replayer replayer;
  return replayer;
}
}  // namespace

std::string Fingerprint(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  // Unsigned overflow wraps, as the hash needs. The zero padding below keeps the result at 16
  // digits, which Matches relies on.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string Stamp(const std::string& recording, const std::string& sceneText) {
  std::string body = recording;
  // An old stamp is cut off first, so stamping again replaces the line instead of stacking a
  // second one.
  if (body.rfind(kStampPrefix, 0) == 0) body.erase(0, body.find('\n') == std::string::npos ? body.size() : body.find('\n') + 1);
  return kStampPrefix + Fingerprint(sceneText) + "\n" + body;
}

bool Matches(const std::string& script, const std::string& sceneText, std::string& why) {
  if (script.rfind(kStampPrefix, 0) != 0) {
    why = "its recording is not stamped with a level";
    return false;
  }
  // sizeof counts the closing null, hence the minus one. The prefix is 15 characters, so the
  // digits fill positions 15 to 30 and the newline must stand at 31.
  const size_t start = sizeof kStampPrefix - 1;
  if (script.size() < start + 17 || script.compare(start, 16, Fingerprint(sceneText)) != 0 || script[start + 16] != '\n') {
    why = "its recording was won on another version of the level (edited since)";
    return false;
  }
  return true;
}

void SetReplayer(Replayer replayer) { TheReplayer() = std::move(replayer); }

std::string Check(const std::string& sceneText, const std::string& script) {
  std::string why;
  if (!Matches(script, sceneText, why)) return why;
  if (TheReplayer()) return TheReplayer()(sceneText, script);
  return "";
}

}  // namespace LevelProof
