// Scene files with their prefabs: any bytes as a scene file, read against the fuzz project
// (whose shared prefabs nest). What reads comes to life for a few frames, so the components'
// own handling of their data runs too, and is written back out and read again.
#include "FuzzKit.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  fuzzkit::ProjectWorld world;
  SceneReadResult read = SceneReader::ReadText(fuzzkit::Text(data, size), "fuzz.json");
  if (!read.ok()) {
    fuzzkit::RequireOneLine(read.error, "fuzz.json");
    return fuzzkit::Refused(read.error), 0;
  }
  Scene& scene = world.CreateScene("Fuzz");
  world.SetActiveScene(&scene);
  scene.AddRoots(std::move(read.roots));
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
  std::string written = SceneWriter::ToText(SceneWriter::Write(scene));
  SceneReader::ReadText(written, "fuzz-written.json");
  return 0;
}
