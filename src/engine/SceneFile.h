#pragma once
// Scene files: JSON descriptions of objects (docs/scene-format.md). Reading builds detached
// objects with every component field set and every reference resolved; nothing comes to life
// until the caller hands the roots to a Scene. A malformed file gives back no objects and a
// single error line that points at the file, object and field at fault.
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

struct SceneReadResult {
  std::vector<std::unique_ptr<GameObject>> roots;  // detached; owned by the result until added
  std::string error;                               // "" on success
  bool ok() const { return error.empty(); }
};

// What a copied object refers to outside itself: kept as-is by the copy.
struct CloneExternals {
  std::vector<Handle<GameObject>> objects;  // written as {"ref": "@<n>"}
  std::vector<PrefabRef> prefabs;           // written as {"prefab": "@<n>"}
};

class SceneReader {
 public:
  // Reads the scene file at `path` (error lines name it as given).
  static SceneReadResult ReadFile(const std::string& path);
  // Reads scene-file text; `source` names it in error lines.
  static SceneReadResult ReadText(const std::string& text, const std::string& source);
  // Reads a parsed scene document.
  static SceneReadResult ReadDocument(const Json& document, const std::string& source);
  // Builds one detached copy of a prefab; null with `error` set when its description is bad.
  static std::unique_ptr<GameObject> BuildPrefab(const Prefab& prefab, std::string& error);
  // Builds one detached object from a description written by SceneWriter::WriteForClone.
  static std::unique_ptr<GameObject> BuildClone(const Json& description, const CloneExternals& externals,
                                                const std::string& source, std::string& error);
};

class SceneWriter {
 public:
  // The scene document of these roots and their subtrees; references between them become ids,
  // references to anything else are written as null (with a warning).
  static Json Write(const std::vector<const GameObject*>& roots);
  static Json Write(const Scene& scene);
  // A document as text: one key per line in reading order, number lists on one line, floats
  // in their shortest exact form.
  static std::string ToText(const Json& document);
  // Writes the scene to `path` as ToText does; false and one error line when it cannot.
  static bool WriteFile(const Scene& scene, const std::string& path);
  // One object description; references leaving the subtree are recorded in `externals`.
  static Json WriteForClone(const GameObject& root, CloneExternals& externals);
};
