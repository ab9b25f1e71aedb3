/*
 * Packs a level, its name and its proof into one line of text and unpacks such a line again. Going
 * out, the three become JSON, are compressed and then Base64url-encoded behind a file or fragment
 * prefix; Decode undoes this in reverse and checks each stage. Import adds the scene and proof
 * checks, so a level that Decode returns is well formed but not yet proven.
 */
#include "editor/SharedLevel.h"

#include "editor/LevelCodec.h"
#include "editor/LevelFiles.h"
#include "editor/LevelProof.h"
#include "engine/EscapedText.h"
#include "engine/JsonText.h"

namespace SharedLevelFormat {
namespace {
std::string Packed(const SharedLevel& level) {
  nlohmann::ordered_json body = {{"name", level.name}, {"level", level.scene}, {"proof", level.proof}};
  return LevelCodec::Base64UrlEncode(LevelCodec::Compress(body.dump()));
}

// Returns the empty result itself, so a caller can fill `why` and leave in one statement.
std::optional<SharedLevel> Refuse(const std::string& source, const std::string& why, std::string& out) {
  out = source + ": " + EscapeControlBytes(why);
  return std::nullopt;
}
}  // namespace

std::string ExportText(const SharedLevel& level) { return kFilePrefix + Packed(level) + "\n"; }

std::string LinkFragment(const SharedLevel& level) { return kFragmentPrefix + Packed(level); }

std::optional<SharedLevel> Decode(const std::string& text, const std::string& source, std::string& why) {
  std::string packed = text;
  // Matches at the very start only. The sizeof of a prefix counts its closing NUL, hence the - 1:
  // "level=" has sizeof 7 and 6 characters are erased.
  if (packed.rfind(kFilePrefix, 0) == 0) {
    packed.erase(0, sizeof kFilePrefix - 1);
  } else {
    if (!packed.empty() && packed[0] == '#') packed.erase(0, 1);
    if (packed.rfind(kFragmentPrefix, 0) != 0) return Refuse(source, "not a shared Holeway level", why);
    packed.erase(0, sizeof kFragmentPrefix - 1);
  }
  while (!packed.empty() && (packed.back() == '\n' || packed.back() == '\r')) packed.pop_back();
  // Checked before decoding, so an overlong text costs no further work.
  if (packed.size() > kMaxPackedChars)
    return Refuse(source, "longer than " + std::to_string(kMaxPackedChars) + " characters", why);
  std::string reason;
  auto bytes = LevelCodec::Base64UrlDecode(packed, reason);
  if (!bytes) return Refuse(source, "damaged: " + reason, why);
  // Name, level and recording together never need more than a scene file and a long recording.
  auto body = LevelCodec::Decompress(*bytes, ReadLimits::kMaxFileBytes * 2, reason);
  if (!body) return Refuse(source, "damaged: " + reason, why);
  Json doc;
  if (!ParseJsonText(*body, source, doc, why)) return std::nullopt;
  for (const char* key : {"name", "level", "proof"})
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string())
      return Refuse(source, std::string("damaged: no \"") + key + "\" text", why);
  SharedLevel level{doc["name"], doc["level"], doc["proof"]};
  // A long name is cut to 200 bytes, not refused.
  if (level.name.size() > 200) level.name.resize(200);
  return level;
}

std::optional<SharedLevel> Import(const std::string& text, const std::string& source, std::string& why) {
  auto level = Decode(text, source, why);
  if (!level) return std::nullopt;
  std::string error;
  if (!LevelFiles::CheckLevelText(level->scene, source, error)) {
    // Passed on as it is, because CheckLevelText was given `source` itself.
    why = error;
    return std::nullopt;
  }
  if (level->proof.empty()) return Refuse(source, "not proven: it comes without a winning recording", why);
  // Check answers with the reason, and an empty answer means the recording proves the level.
  if (std::string notProven = LevelProof::Check(level->scene, level->proof); !notProven.empty())
    return Refuse(source, "not proven: " + notProven, why);
  return level;
}

}  // namespace SharedLevelFormat
