// Shared prefab files (assets/prefabs/<name>.json): any bytes as one, checked as the library
// checks it, then copied into a running scene twice (once from the prefab, once from the live
// copy, which goes through the writer and the reader again) and run for a few frames.
#include "FuzzKit.h"
#include "engine/Prefabs.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  fuzzkit::ProjectWorld world;
  const std::string path = fuzzkit::AssetsDir() + "/prefabs/Fuzz.json";
  auto prefab = std::make_shared<Prefab>();
  std::string error;
  if (!ParseJsonText(fuzzkit::Text(data, size), path, prefab->description, error)) {
    fuzzkit::RequireOneLine(error, path);
    return fuzzkit::Refused(error), 0;
  }
  prefab->name = "Fuzz";
  prefab->sourceFile = path;
  prefab->shared = true;
  if (!SceneReader::BuildPrefab(*prefab, error)) {
    fuzzkit::RequireOneLine(error, path);
    return fuzzkit::Refused(error), 0;
  }
  world.SetActiveScene(&world.CreateScene("Fuzz"));
  GameObject* first = Instantiate(PrefabRef(prefab));
  world.Frame(1.0f / 60.0f);
  if (first) Instantiate(first, Vector3(1, 2, 3), Math::Identity);
  for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60.0f);
  return 0;
}
