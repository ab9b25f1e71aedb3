#pragma once
// The animation tests' fixture: a World with a scene, a scratch assets folder that becomes the
// project's for the test (files written into it by the test), a component that counts the clip
// events called on it, and the stick-figure rig of the character contract built in code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/animation/AnimationData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"

namespace anim_test {

// Records every clip-event operation called on it, in order.
class EventProbe : public Component {
 public:
  static void Reflect(TypeBuilder<EventProbe>& t) {
    t.Operation("AnimationStep", &EventProbe::Step)
        .Operation("AnimationPoint_RightPunch", &EventProbe::RightPunch)
        .Operation("AnimationPoint_LeftPunch", &EventProbe::LeftPunch)
        .Operation("AnimationPoint_RightLegPunch", &EventProbe::RightLegPunch)
        .Operation("Vanish", &EventProbe::Vanish);
  }
  void Step() { Record("AnimationStep"); }
  void RightPunch() { Record("AnimationPoint_RightPunch"); }
  void LeftPunch() { Record("AnimationPoint_LeftPunch"); }
  void RightLegPunch() { Record("AnimationPoint_RightLegPunch"); }
  // Destroys its object at once, as a blow that kills might.
  void Vanish() {
    Record("Vanish");
    World::Current().DestroyImmediate(gameObject());
  }
  void Record(const std::string& name) {
    calls.push_back(name);
    times.push_back(static_cast<float>(World::Current().time.time));
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& c : calls) n += c == name;
    return n;
  }
  std::vector<std::string> calls;
  std::vector<float> times;  // game time of each call
};

inline void RegisterTypes() {
  RegisterAnimationComponents();
  ComponentRegistry::Instance().Register<EventProbe>("AnimationEventProbe");
}

// The bones of the contract, each with its parent.
struct RigBone {
  const char* name;
  const char* parent;  // "" = the rig root
  Vector3 position;    // local, at rest
};
inline const std::vector<RigBone>& ContractBones() {
  static const std::vector<RigBone> bones = {
      {"Pelvis", "", {0, 0.55f, 0}},
      {"Torso", "Pelvis", {0, 0.04f, 0}},
      {"Head", "Torso", {0, 0.36f, 0}},
      {"UpperArm.L", "Torso", {0.12f, 0.31f, 0}},
      {"LowerArm.L", "UpperArm.L", {0, -0.19f, 0}},
      {"Hand.L", "LowerArm.L", {0, -0.18f, 0}},
      {"UpperArm.R", "Torso", {-0.12f, 0.31f, 0}},
      {"LowerArm.R", "UpperArm.R", {0, -0.19f, 0}},
      {"Hand.R", "LowerArm.R", {0, -0.18f, 0}},
      {"UpperLeg.L", "Pelvis", {0.075f, -0.02f, 0}},
      {"LowerLeg.L", "UpperLeg.L", {0, -0.25f, 0}},
      {"Foot.L", "LowerLeg.L", {0, -0.24f, 0}},
      {"UpperLeg.R", "Pelvis", {-0.075f, -0.02f, 0}},
      {"LowerLeg.R", "UpperLeg.R", {0, -0.25f, 0}},
      {"Foot.R", "LowerLeg.R", {0, -0.24f, 0}},
  };
  return bones;
}

inline GameObject* FindBelow(GameObject& root, const std::string& name) {
  for (auto& child : root.children()) {
    if (child->name == name) return child.get();
    if (GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Builds "Rig" and its bones under `root` (feet at the root's origin).
inline GameObject* BuildRig(GameObject& root) {
  GameObject* rig = root.AddChild(GameObject::CreateDetached("Rig"));
  for (auto& b : ContractBones()) {
    GameObject* parent = *b.parent ? FindBelow(*rig, b.parent) : rig;
    GameObject* bone = parent->AddChild(GameObject::CreateDetached(b.name));
    bone->transform().SetLocalPosition(b.position);
  }
  return rig;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    std::string tmpl = (std::filesystem::temp_directory_path() / "holeway-anim-XXXXXX").string();
    assets = mkdtemp(tmpl.data());
    ProjectSettings::Current().assetsFolder = assets.string();
    world.time.maximumDeltaTime = 100.0f;  // tests choose their own frame steps
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
  }

  // Writes `text` to `relative` inside the scratch assets folder.
  void Write(const std::string& relative, const std::string& text) {
    auto path = assets / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A live character: rig, event probe and an Animator with `controllerPath`.
  GameObject* Character(const std::string& controllerPath) {
    GameObject* root = GameObject::Create("Character");
    BuildRig(*root);
    probe = root->AddComponent<EventProbe>();
    animator = root->AddComponent<Animator>();
    animator->controller = controllerPath;
    return root;
  }
  GameObject* Bone(const std::string& name) { return FindBelow(*animator->gameObject(), name); }
  // The bone's local Euler x in degrees, -180..180.
  float AngleX(const std::string& bone) {
    float x = Bone(bone)->transform().localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }

  // Plays `seconds` in frames of `step`.
  void Play(float seconds, float step = 1.0f / 60.0f) {
    int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(step);
  }

  World world;
  Scene& scene = world.CreateScene("Test");
  LogCapture log;
  std::filesystem::path assets;
  EventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

// A clip that holds bone `bone` at Euler x = `angle` the whole time.
inline std::string HoldClip(float angle, const std::string& bone = "UpperArm.L", float length = 1.0f,
                            const std::string& extra = "") {
  return "{\"length\": " + std::to_string(length) + ", \"bones\": {\"" + bone + "\": {\"rotation\": [[0, " +
         std::to_string(angle) + ", 0, 0]]}}" + extra + "}";
}

}  // namespace anim_test
