#pragma once
// Components for the scene-file tests, a World that runs the project of tests/engine/data, and a
// fixture that registers the components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/Time.h"
#include "engine/World.h"

enum class DemoMode { Calm = 0, Busy = 1, Wild = 2 };
template <>
struct EnumNames<DemoMode> {
  static constexpr EnumName<DemoMode> list[] = {{"Calm", DemoMode::Calm}, {"Busy", DemoMode::Busy}, {"Wild", DemoMode::Wild}};
};

// A field of every plain kind.
class DemoValues : public Component {
 public:
  static void Reflect(TypeBuilder<DemoValues>& t) {
    t.Field("speed", &DemoValues::speed)
        .Field("count", &DemoValues::count)
        .Field("flag", &DemoValues::flag)
        .Field("label", &DemoValues::label)
        .Field("offset", &DemoValues::offset)
        .Field("tint", &DemoValues::tint)
        .Field("turn", &DemoValues::turn)
        .Field("curve", &DemoValues::curve)
        .Field("weights", &DemoValues::weights)
        .Field("mode", &DemoValues::mode);
  }
  float speed = 1.0f;
  int count = 0;
  bool flag = false;
  std::string label;
  Vector3 offset{0.0f};
  Color tint{1.0f};
  Quaternion turn{1, 0, 0, 0};
  AnimationCurve curve;
  std::vector<float> weights;
  DemoMode mode = DemoMode::Calm;
};

// References of every kind; notes what it saw when it woke.
class DemoLink : public Component {
 public:
  static void Reflect(TypeBuilder<DemoLink>& t) {
    t.Field("target", &DemoLink::target)
        .Field("values", &DemoLink::values)
        .Field("peer", &DemoLink::peer)
        .Field("spinner", &DemoLink::spinner)
        .Field("prefab", &DemoLink::prefab)
        .Field("targets", &DemoLink::targets);
  }
  // Samples the reference during Awake, because looking after the load could not tell a target set
  // in time from one filled in later.
  void Awake() override { targetSetAtAwake = target.Get() != nullptr; }
  Handle<GameObject> target;
  Handle<DemoValues> values;
  Handle<DemoLink> peer;
  // The class keyword declares DemoSpinner on the spot, since its definition only follows below.
  Handle<class DemoSpinner> spinner;
  PrefabRef prefab;
  std::vector<Handle<GameObject>> targets;
  bool targetSetAtAwake = false;
};

// Turns its object about y every frame and counts its moments.
class DemoSpinner : public Component {
 public:
  static void Reflect(TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
  void Awake() override {
    ++awakes;
    positionAtAwake = transform().position();
  }
  void Start() override { ++starts; }
  void Update() override {
    ++updates;
    // The angle builds up in scaled time: at 90 degrees per second, half a second of frames gives
    // 45. The rotation is then set outright from it, replacing whatever rotation the object was
    // loaded with.
    angle += degreesPerSecond * Time::deltaTime();
    transform().SetLocalEulerAngles(Vector3(0, angle, 0));
  }
  void OnDestroy() override { ++destroyedCount; }
  float degreesPerSecond = 0.0f;
  float angle = 0.0f;
  Vector3 positionAtAwake{0.0f};
  int awakes = 0, starts = 0, updates = 0;
  // Static because the component is gone by the time a test wants to read it. The count runs on
  // across tests, so a test needs to know its value beforehand.
  inline static int destroyedCount = 0;
};

// Looks an object up by name in Awake: everything of its scene file must already be there.
class DemoFinder : public Component {
 public:
  static void Reflect(TypeBuilder<DemoFinder>& t) { t.Field("lookFor", &DemoFinder::lookFor); }
  // Find passes over inactive objects, so the object looked for must be active as well as loaded.
  void Awake() override { foundAtAwake = World::Current().Find(lookFor) != nullptr; }
  std::string lookFor;
  bool foundAtAwake = false;
};

inline std::string SourceDir() { return HOLEWAY_SOURCE_DIR; }
inline std::string TestData(const std::string& relative) { return SourceDir() + "/tests/engine/data/" + relative; }

// Runs before each test of the fixture, so the same names are registered again and again in one
// process.
inline void RegisterSceneTestTypes() {
  auto& r = ComponentRegistry::Instance();
  r.Register<DemoValues>("DemoValues");
  r.Register<DemoLink>("DemoLink");
  r.Register<DemoSpinner>("DemoSpinner");
  r.Register<DemoFinder>("DemoFinder");
}

// A World on the project of tests/engine/data.
class TestProjectWorld : public World {
 public:
  TestProjectWorld() { EXPECT_TRUE(ProjectFile::Load(TestData("project.json"))); }
};

class SceneFileTest : public testing::Test {
 protected:
  void SetUp() override { RegisterSceneTestTypes(); }
};
