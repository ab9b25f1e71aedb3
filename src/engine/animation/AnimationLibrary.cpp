/*
 * Loads clip and controller files and keeps the result per World, refusals included. A path is
 * checked, resolved to a file and looked up in the cache; on a miss the file is read and parsed,
 * and the entry is stored whether or not that worked. The Get functions hand a refusal back to the
 * caller, while the Load functions wrap them and log it. Parsing a controller is given GetClip as
 * its clip loader, so clips fetched through it share the clip cache.
 */
#include <map>

#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/JsonText.h"
#include "engine/World.h"
#include "engine/animation/AnimationData.h"

namespace {

// A refusal is cached with its line, so it is logged once per file.
template <class T>
struct Entry {
  T data;
  std::string error;
  bool logged = false;
};

// The files one World read: paths resolve through that World's project, and a refusal is
// logged once per run.
struct AnimationFiles {
  std::map<std::string, Entry<ClipRef>> clips;
  std::map<std::string, Entry<ControllerRef>> controllers;
};
std::map<std::string, Entry<ClipRef>>& Clips() { return WorldContext<AnimationFiles>().clips; }
std::map<std::string, Entry<ControllerRef>>& Controllers() { return WorldContext<AnimationFiles>().controllers; }

// The file's text, with its line naming the asset path as given rather than where it lives.
bool ReadAssetFile(const std::string& file, const std::string& shown, std::string& text, std::string& error) {
  if (ReadTextFile(file, text, error)) return true;
  // Only a leading file path is swapped: with shown "a.json", "/p/assets/a.json: gone" becomes
  // "a.json: gone".
  if (error.rfind(file, 0) == 0) error = shown + error.substr(file.size());
  return false;
}

// Returns "" with the error set for a refused path; both Get functions then stop before touching
// the cache.
std::string Resolve(const std::string& path, std::string& error) {
  if (!IsSafeAssetPath(path)) {
    error = "animation file \"" + path + "\": a path inside the assets folder may only hold letters, digits, '_', '-', '.' and '/' (no \"..\")";
    return "";
  }
  return ProjectSettings::Current().AssetPath(path);
}

template <class T>
T Report(Entry<T>& entry, std::string& error) {
  // Overwrites the caller's error on a cache hit too, so a line from an earlier call does not
  // linger.
  error = entry.error;
  return entry.data;
}

template <class T>
T LogOnce(const std::string& path, std::map<std::string, Entry<T>>& cache, T data, const std::string& error) {
  if (!data && !error.empty()) {
    // The key must be the resolved path, as in the Get functions. A path that Resolve refused has
    // no entry to carry the flag, so its error is logged on each call.
    auto it = cache.find(ProjectSettings::Current().AssetPath(path));
    if (it == cache.end() || !it->second.logged) Debug::LogError(error);
    if (it != cache.end()) it->second.logged = true;
  }
  return data;
}

}  // namespace

ClipRef AnimationLibrary::GetClip(const std::string& path, std::string& error) {
  std::string file = Resolve(path, error);
  if (file.empty()) return nullptr;
  auto& cache = Clips();
  if (auto it = cache.find(file); it != cache.end()) return Report(it->second, error);
  Entry<ClipRef> entry;
  std::string text;
  if (ReadAssetFile(file, path, text, entry.error)) entry.data = AnimationReader::ParseClip(text, path, entry.error);
  // Stored even when data is null, so a refused file is not read again until Clear.
  return Report(cache[file] = std::move(entry), error);
}

ControllerRef AnimationLibrary::GetController(const std::string& path, std::string& error) {
  std::string file = Resolve(path, error);
  if (file.empty()) return nullptr;
  auto& cache = Controllers();
  if (auto it = cache.find(file); it != cache.end()) return Report(it->second, error);
  Entry<ControllerRef> entry;
  std::string text;
  if (ReadAssetFile(file, path, text, entry.error))
    entry.data = AnimationReader::ParseController(text, path, &AnimationLibrary::GetClip, entry.error);
  return Report(cache[file] = std::move(entry), error);
}

ClipRef AnimationLibrary::LoadClip(const std::string& path) {
  std::string error;
  ClipRef clip = GetClip(path, error);
  return LogOnce(path, Clips(), clip, error);
}

ControllerRef AnimationLibrary::LoadController(const std::string& path) {
  std::string error;
  ControllerRef controller = GetController(path, error);
  return LogOnce(path, Controllers(), controller, error);
}

void AnimationLibrary::Clear() {
  // The logged flags go with the entries, so a file that is still refused is logged again after
  // this.
  Clips().clear();
  Controllers().clear();
}
