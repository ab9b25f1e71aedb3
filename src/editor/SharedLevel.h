#pragma once
// A level shared with someone else: one line holding the level's text, its name and the
// recording that proves it, packed (LevelCodec). The same line is an export file's body and,
// in the browser, a link's fragment ("#level=..."). Opening one refuses, in one line, anything
// that is not a proven level.
#include <optional>
#include <string>

struct SharedLevel {
  std::string name;
  std::string scene;  // the scene text
  std::string proof;  // the stamped winning recording
};

namespace SharedLevelFormat {

constexpr size_t kMaxPackedChars = 8u << 20;  // far above any level; keeps a hostile link short of memory
constexpr const char kFilePrefix[] = "holeway-level 1 ";
constexpr const char kFragmentPrefix[] = "level=";

// The export file's text.
std::string ExportText(const SharedLevel& level);
// The link fragment, without the '#'.
std::string LinkFragment(const SharedLevel& level);
// Unpacks an export file's text or a fragment (with or without '#'); none with a one-line `why`
// that starts with `source`.
std::optional<SharedLevel> Decode(const std::string& text, const std::string& source, std::string& why);
// Decode, then the checks an import makes: the scene loads like any scene, and the recording
// proves it (LevelProof::Check).
std::optional<SharedLevel> Import(const std::string& text, const std::string& source, std::string& why);

}  // namespace SharedLevelFormat
