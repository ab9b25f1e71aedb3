/*
 * Turns project-file JSON into a ProjectSettings, or into one error line that starts with the
 * file's path. Read and ReadText differ only in where the JSON comes from; both pass it to
 * ReadDocument, which fills a fresh settings object through one reader per section. The readers
 * stop at the first bad entry and name its position. The caller's settings are assigned only after
 * every section has passed, so a failed read cannot leave them half changed. Load adds logging and
 * replaces the settings in force.
 */
#include "engine/ProjectFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/SceneFile.h"

namespace {


// A layer given by name or by number, looked up in `s`; -1 with `error` set.
int LayerOf(const Json& v, const ProjectSettings& s, std::string& error) {
  // Numbers 0 to 31 are accepted even when that layer has no name. A literal such as 3.0 is a
  // float and falls through to the last error.
  if (v.is_number_integer()) {
    int n = 0;
    if (NumberInRange(v, n, error) && n >= 0 && n < ProjectSettings::kLayerCount) return n;
    error = "layer number " + v.dump() + " is outside 0..31";
    return -1;
  }
  if (v.is_string()) {
    int n = s.NameToLayer(v.get<std::string>());
    if (n < 0) error = "unknown layer " + ShownForLine(v) + " (not in \"layers\")";
    return n;
  }
  error = "expected a layer name or number, got " + ShownForLine(v);
  return -1;
}

// The array position is the layer number: ["", "Wall"] names layer 1 and leaves layer 0 and layers
// 2 to 31 unnamed.
bool ReadLayers(const Json& v, ProjectSettings& s, std::string& error) {
  if (!v.is_array() || v.size() > ProjectSettings::kLayerCount) {
    error = "\"layers\": expected an array of at most 32 layer names (\"\" for an unnamed layer), got " + ShownForLine(v);
    return false;
  }
  // Drops the built-in "Default" too, so the duplicate check below sees only names from this array
  // and "Default" may be listed at any position.
  s.layerNames.fill("");
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = "\"layers\"[" + std::to_string(i) + "]: ";
    if (!v[i].is_string()) return error = at + "expected a string, got " + ShownForLine(v[i]), false;
    std::string name = v[i].get<std::string>();
    // Empty names skip the check, since several layers may be unnamed.
    if (!name.empty() && s.NameToLayer(name) >= 0)
      return error = at + QuotedForLine(name) + " is already layer " + std::to_string(s.NameToLayer(name)), false;
    s.layerNames[i] = name;
  }
  return true;
}

// Only switches pairs off, starting from a matrix in which all layers collide. Repeating a pair
// changes nothing, and a pair naming one layer twice stops that layer colliding with itself.
bool ReadNoCollision(const Json& v, ProjectSettings& s, std::string& error) {
  if (!v.is_array()) return error = "\"noCollision\": expected an array of layer pairs, got " + ShownForLine(v), false;
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = "\"noCollision\"[" + std::to_string(i) + "]: ";
    const Json& pair = v[i];
    if (!pair.is_array() || pair.size() != 2)
      return error = at + "expected a pair [\"<layer>\", \"<layer>\"], got " + ShownForLine(pair), false;
    std::string why;
    int a = LayerOf(pair[0], s, why);
    // The second lookup is skipped after a failed first one, so `why` keeps the first message.
    int b = a < 0 ? -1 : LayerOf(pair[1], s, why);
    if (a < 0 || b < 0) return error = at + why, false;
    s.SetCollision(a, b, false);
  }
  return true;
}

bool ReadTags(const Json& v, ProjectSettings& s, std::string& error) {
  if (!v.is_array()) return error = "\"tags\": expected an array of tag names, got " + ShownForLine(v), false;
  s.tags.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = "\"tags\"[" + std::to_string(i) + "]: ";
    if (!v[i].is_string() || v[i].get<std::string>().empty())
      return error = at + "expected a non-empty string, got " + ShownForLine(v[i]), false;
    std::string tag = v[i].get<std::string>();
    if (std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end())
      return error = at + QuotedForLine(tag) + " is listed twice", false;
    s.tags.push_back(tag);
  }
  return true;
}

// The order of entries gives the build indices. sceneNames and sceneFiles grow together and must
// stay the same length, because one index is used for both.
bool ReadScenes(const Json& v, ProjectSettings& s, std::string& error) {
  if (!v.is_array()) return error = "\"scenes\": expected an array of {\"name\", \"file\"}, got " + ShownForLine(v), false;
  s.sceneNames.clear();
  s.sceneFiles.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = "\"scenes\"[" + std::to_string(i) + "]: ";
    const Json& e = v[i];
    // Two entries with both keys present means no extra key. The contains() tests must come before
    // e["name"] and e["file"], as reading a missing key of a const object is undefined.
    bool shaped = e.is_object() && e.size() == 2 && e.contains("name") && e.contains("file") && e["name"].is_string() &&
                  e["file"].is_string() && !e["name"].get<std::string>().empty();
    if (!shaped) return error = at + "expected {\"name\": \"<scene>\", \"file\": \"<path>.json\"}, got " + ShownForLine(e), false;
    std::string name = e["name"].get<std::string>(), file = e["file"].get<std::string>();
    if (s.SceneIndex(name) >= 0) return error = at + "scene " + QuotedForLine(name) + " is listed twice", false;
    // The file becomes a path: keep it inside the assets folder.
    if (file.size() > ReadLimits::kMaxNameLength)
      return error = at + "\"file\": a path of " + std::to_string(file.size()) + " characters, more than the " +
                     std::to_string(ReadLimits::kMaxNameLength) + " allowed",
             false;
    // The length test comes before substr: for a 3-character path, size() - 5 would wrap round and
    // substr would throw. Six is the shortest fit, as in "a.json".
    if (!IsSafeAssetPath(file) || file.size() < 6 || file.substr(file.size() - 5) != ".json")
      return error = at + "\"file\": " + QuotedForLine(file) +
                     " must be a .json path inside the assets folder (letters, digits, '_', '-', '.', '/'; no \"..\")",
             false;
    s.sceneNames.push_back(name);
    s.sceneFiles.push_back(file);
  }
  return true;
}

}  // namespace

namespace {
bool ReadDocument(const Json& doc, const std::string& path, ProjectSettings& out, std::string& error) {
  ProjectSettings s;
  std::string folder = std::filesystem::path(path).parent_path().string();
  // "assets/project.json" gives "assets"; a bare "project.json" has no parent and gives ".", the
  // current folder.
  s.assetsFolder = folder.empty() ? "." : folder;
  std::string why;
  bool ok = doc.is_object();
  if (!ok) why = "expected {\"layers\", \"noCollision\", \"tags\", \"scenes\"}, got " + ShownForLine(doc);
  // Finds unknown keys and reads "layers" wherever it stands in the object. With a non-object
  // document `ok` is already false, so it.key(), which needs an object, is not reached.
  for (auto it = doc.begin(); ok && it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "layers")
      ok = ReadLayers(*it, s, why);
    else if (key != "noCollision" && key != "tags" && key != "scenes")
      ok = false, why = "unknown key " + QuotedForLine(key) + " (a project file has \"layers\", \"noCollision\", \"tags\", \"scenes\")";
  }
  // Pairs name layers, so they are read once every layer has its name.
  if (ok && doc.contains("noCollision")) ok = ReadNoCollision(doc["noCollision"], s, why);
  // A section left out keeps its default: no tags, no scenes, every pair colliding.
  if (ok && doc.contains("tags")) ok = ReadTags(doc["tags"], s, why);
  if (ok && doc.contains("scenes")) ok = ReadScenes(doc["scenes"], s, why);
  if (!ok) {
    error = path + ": " + why;
    return false;
  }
  out = std::move(s);
  return true;
}
}  // namespace

bool ProjectFile::Read(const std::string& path, ProjectSettings& out, std::string& error) {
  Json doc;
  return ReadJsonFile(path, doc, error) && ReadDocument(doc, path, out, error);
}

bool ProjectFile::ReadText(const std::string& text, const std::string& path, ProjectSettings& out, std::string& error) {
  Json doc;
  return ParseJsonText(text, path, doc, error) && ReadDocument(doc, path, out, error);
}

bool ProjectFile::Load(const std::string& path) {
  std::string error;
  ProjectSettings settings;
  if (!Read(path, settings, error)) {
    Debug::LogError(error);
    return false;
  }
  // Replaces the settings as a whole: nothing from an earlier project file is merged in.
  ProjectSettings::Current() = std::move(settings);
  return true;
}
