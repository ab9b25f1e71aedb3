/*
 * Keeps the player's levels on disk as sibling files that share one stem, where the scene text is
 * the file that makes a level exist. Saving turns a typed name into a stem; loading and removing
 * take a stem and refuse one that fails IsStem before they build a path from it. A proof counts
 * only while its stamp matches the scene text beside it, so Save, Load and List each test that
 * again.
 */
#include "editor/LevelFiles.h"

#include <algorithm>
#include <filesystem>

#include "editor/LevelProof.h"
#include "engine/FileWrite.h"
#include "engine/JsonText.h"
#include "engine/Preferences.h"
#include "engine/SceneFile.h"

namespace fs = std::filesystem;

namespace LevelFiles {
namespace {
// A stem is only ever one of ours: nothing but [a-z0-9-], so it cannot climb out of the folder.
bool IsStem(const std::string& stem) {
  if (stem.empty() || stem.size() > kMaxStemLength) return false;
  return std::all_of(stem.begin(), stem.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::string PathOf(const std::string& stem, const char* suffix) { return (fs::path(Folder()) / (stem + suffix)).string(); }

// fs::remove tells of a missing file through its return value and leaves ec clear, so a file that
// was never there counts as removed. Only a real failure fills `error`.
bool RemoveIfThere(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    error = "cannot remove " + path + ": " + ec.message();
    return false;
  }
  return true;
}
}  // namespace

std::string Folder() { return (fs::path(Preferences::DataDir()) / "levels").string(); }

// Works byte by byte and loses detail: "My  Level_2!" becomes "my-level-2", since a dash is added
// only after a character that is not one. Different names can therefore share a stem, and so the
// same files.
std::optional<std::string> LevelFileStem(const std::string& name, std::string& why) {
  std::string stem;
  for (unsigned char c : name) {
    // Tested before each byte, so the stem stops at the limit. A dash left at the cut is popped
    // after the loop, which can make it one shorter.
    if (stem.size() >= kMaxStemLength) break;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      stem.push_back(static_cast<char>(c));
    } else if ((c == ' ' || c == '-' || c == '_') && !stem.empty() && stem.back() != '-') {
      stem.push_back('-');
    }
    // Everything else (dots, slashes, control bytes, other scripts' letters) is left out.
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  if (stem.empty()) {
    why = "a level's name needs a letter or a digit";
    return std::nullopt;
  }
  return stem;
}

// Not the inverse of LevelFileStem: "Big GAP" is stored as "big-gap" and shows as "Big gap".
std::string DisplayName(const std::string& stem) {
  std::string name = stem;
  std::replace(name.begin(), name.end(), '-', ' ');
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

bool CheckLevelText(const std::string& sceneText, const std::string& source, std::string& error) {
  // The size is tested first, so an oversized text is refused without being parsed.
  if (sceneText.size() > ReadLimits::kMaxFileBytes) {
    error = source + ": larger than " + std::to_string(ReadLimits::kMaxFileBytes) + " bytes";
    return false;
  }
  SceneReadResult read = SceneReader::ReadText(sceneText, source);
  if (!read.ok()) {
    error = read.error;
    return false;
  }
  if (read.roots.empty()) {
    error = source + ": the level holds no objects";
    return false;
  }
  return true;
}

bool Save(const std::string& name, const std::string& sceneText, const std::string& proof, const std::string& thumbnailPng,
          std::string& stem, std::string& error) {
  std::string why;
  auto s = LevelFileStem(name, why);
  if (!s) {
    error = "cannot save " + QuotedForLine(name) + ": " + why;
    return false;
  }
  stem = *s;
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  if (ec) {
    error = "cannot make the levels folder " + Folder() + ": " + ec.message();
    return false;
  }
  // The scene is written before its picture and proof; when it is refused, both of those stay as
  // they were.
  if (!WriteFileReplacing(PathOf(stem, ".json"), sceneText, error)) return false;
  // An empty picture skips the write, so one from an earlier save stays in place.
  if (!thumbnailPng.empty() && !WriteFileReplacing(PathOf(stem, ".png"), thumbnailPng, error)) return false;
  std::string notProven;
  // An empty proof, or one stamped for other text, takes the removal branch. That is no failure of
  // the save, so the reason in notProven is dropped.
  const bool saved = !proof.empty() && LevelProof::Matches(proof, sceneText, notProven)
                         ? WriteFileReplacing(PathOf(stem, ".proof.txt"), proof, error)
                         : RemoveIfThere(PathOf(stem, ".proof.txt"), error);
  // In the browser the folder reaches lasting storage only when told.
  Preferences::FolderWritten();
  return saved;
}

std::optional<LevelFile> Load(const std::string& stem, std::string& error) {
  if (!IsStem(stem)) {
    error = "no saved level is called " + QuotedForLine(stem);
    return std::nullopt;
  }
  LevelFile file;
  file.stem = stem;
  const std::string path = PathOf(stem, ".json");
  if (!ReadTextFile(path, file.scene, error)) return std::nullopt;
  if (!CheckLevelText(file.scene, path, error)) return std::nullopt;
  // A missing or outdated proof does not stop the load: `proof` stays empty and the reason goes to
  // `ignored`, leaving `error` alone.
  std::string proof, ignored;
  if (ReadTextFile(PathOf(stem, ".proof.txt"), proof, ignored) && LevelProof::Matches(proof, file.scene, ignored))
    file.proof = proof;
  return file;
}

std::vector<LevelEntry> List() {
  std::vector<LevelEntry> out;
  std::error_code ec;
  // A folder that cannot be opened sets ec at once and gives an empty list. The file tests inside
  // the loop reuse ec, but increment sets it afresh before the condition reads it.
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    std::string file = p.filename().string();
    // The length test keeps the subtraction from wrapping on short names and drops a file called
    // just ".json".
    if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
    std::string stem = file.substr(0, file.size() - 5);
    if (!IsStem(stem) || !it->is_regular_file(ec)) continue;
    LevelEntry e;
    e.stem = stem;
    e.name = DisplayName(stem);
    std::string scene, proof, ignored;
    e.proven = ReadTextFile(p.string(), scene, ignored) && ReadTextFile(PathOf(stem, ".proof.txt"), proof, ignored) &&
               LevelProof::Matches(proof, scene, ignored);
    if (fs::is_regular_file(PathOf(stem, ".png"), ec)) e.thumbnail = PathOf(stem, ".png");
    out.push_back(std::move(e));
  }
  // Directory iteration has no specified order, so the list is sorted to come out the same each
  // time.
  std::sort(out.begin(), out.end(), [](const LevelEntry& a, const LevelEntry& b) { return a.stem < b.stem; });
  return out;
}

// The chain stops at the first file that cannot be removed. The scene goes first, so after a later
// failure List no longer shows the level, and calling again can finish the job because files
// already gone count as removed.
bool Remove(const std::string& stem, std::string& error) {
  if (!IsStem(stem)) {
    error = "no saved level is called " + QuotedForLine(stem);
    return false;
  }
  // Its export file goes too: it is the level's, in the level's folder.
  const bool removed = RemoveIfThere(PathOf(stem, ".json"), error) && RemoveIfThere(PathOf(stem, ".png"), error) &&
                       RemoveIfThere(PathOf(stem, ".proof.txt"), error) && RemoveIfThere(PathOf(stem, ".holeway"), error);
  Preferences::FolderWritten();
  return removed;
}

}  // namespace LevelFiles
