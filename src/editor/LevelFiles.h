#pragma once
// The player's own levels in the data folder's levels/: each a scene file (<stem>.json), its
// thumbnail (<stem>.png) and, once won, its proof (<stem>.proof.txt). A level's name becomes its
// file stem through LevelFileStem, which lets nothing name a file outside that folder.
#include <optional>
#include <string>
#include <vector>

struct LevelEntry {
  std::string stem;       // the file name without ".json"
  std::string name;       // as the list shows it
  bool proven = false;    // its proof matches its text
  std::string thumbnail;  // path of its picture, or "" without one
};

struct LevelFile {
  std::string stem;
  std::string scene;  // the scene text
  std::string proof;  // the stamped recording, or "" when unproven
};

namespace LevelFiles {

constexpr size_t kMaxStemLength = 48;

// The folder the levels live in (inside the data folder).
std::string Folder();
// The file stem a typed name is saved under: lower-case letters, digits and single dashes, at most
// kMaxStemLength; none (with `why`) when nothing of the name is left.
std::optional<std::string> LevelFileStem(const std::string& name, std::string& why);
// The name a stem shows as: dashes as spaces, the first letter capital.
std::string DisplayName(const std::string& stem);

// Whether `sceneText` is a scene the game would load: the same one-line refusal as any scene file.
bool CheckLevelText(const std::string& sceneText, const std::string& source, std::string& error);

// Saves under the name (replacing a level of the same stem). An unproven save removes an old proof;
// `thumbnailPng` may be empty. False with one line when the name or a write is refused.
bool Save(const std::string& name, const std::string& sceneText, const std::string& proof, const std::string& thumbnailPng,
          std::string& stem, std::string& error);
// Reads a saved level; its scene passes CheckLevelText. A proof that no longer matches is dropped.
std::optional<LevelFile> Load(const std::string& stem, std::string& error);
// The saved levels, by name.
std::vector<LevelEntry> List();
// Removes a saved level with its picture and proof.
bool Remove(const std::string& stem, std::string& error);

}  // namespace LevelFiles
