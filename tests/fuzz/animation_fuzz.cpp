// Animation data: any bytes as a controller file (its clips are the shipped ones) and as a clip
// file; the game's characters declare the operations the clips call. What reads is played for a
// few frames on a rig of every bone it names, with its parameters pushed to odd values, so
// sampling, blending and event marks run on it too.
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "FuzzKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Pose.h"

namespace {

// The shipped clips, read once; a controller input may name any of them.
ClipRef ShippedClip(const std::string& path, std::string& error) {
  static std::map<std::string, ClipRef> clips;
  if (auto it = clips.find(path); it != clips.end()) return it->second;
  // Only real files reach the caches, so inputs naming made-up paths do not grow them.
  std::string file = std::string(HOLEWAY_SOURCE_DIR) + "/assets/" + path;
  if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file))
    return error = path + ": cannot open the file", nullptr;
  World reading;  // on the shipped assets
  ProjectSettings::Current().assetsFolder = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
  return clips[path] = AnimationLibrary::GetClip(path, error);
}

// A root with one child per name, chained so the bones nest.
GameObject* Rig(const std::vector<std::string>& names) {
  GameObject* root = GameObject::Create("Fuzz");
  GameObject* parent = root;
  for (auto& n : names) parent = parent->AddChild(GameObject::CreateDetached(n));
  return root;
}

void PlayController(const ControllerRef& controller) {
  World world;
  world.CreateScene("Fuzz");
  world.time.maximumDeltaTime = 50.0f;
  GameObject* root = Rig(controller->bones);
  auto* animator = root->AddComponent<Animator>();
  animator->UseGraph(controller);
  const float odd[] = {0.0f, 1.0f, -3.0f, 1e30f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
  int i = 0;
  for (float step : {1.0f / 60.0f, 0.5f, 0.0f, 40.0f, 1.0f / 60.0f, 3.0f}) {
    for (auto& p : controller->parameters) {
      float v = odd[(i++) % 6];
      if (p.type == ParameterType::Trigger) animator->SetTrigger(p.name);
      else if (p.type == ParameterType::Int) animator->SetInteger(p.name, std::isfinite(v) && std::fabs(v) < 1e9f ? static_cast<int>(v) : 7);
      else animator->SetFloat(p.name, v);
    }
    world.Frame(step);
  }
}

void PlayClip(const ClipRef& clip) {
  World world;
  world.CreateScene("Fuzz");
  std::vector<std::string> names;
  for (auto& t : clip->tracks) names.push_back(t.bone);
  GameObject* root = Rig(names);
  BoneBinding bones;
  bones.Bind(*root, names);
  std::vector<int> slots;
  for (size_t i = 0; i < names.size(); ++i) slots.push_back(bones.Find(names[i]));
  Pose pose;
  float time = 0.0f;
  int marks = 0;
  for (float step : {0.0f, 0.01f, clip->length * 0.5f, clip->length, clip->length * 7.3f, 1e6f}) {
    ClipSampling::CrossedEvents(*clip, time, step, [&](const ClipEvent&) { ++marks; });
    time = ClipSampling::Advance(*clip, time, step);
    pose.SetRest(bones);
    ClipSampling::Sample(*clip, time, slots, bones, pose);
    pose.Apply(bones);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  std::string text = fuzzkit::Text(data, size);
  std::string error;
  if (ControllerRef controller = AnimationReader::ParseController(text, "fuzz.controller.json", ShippedClip, error))
    PlayController(controller);
  else
    fuzzkit::Refused(error);
  if (ClipRef clip = AnimationReader::ParseClip(text, "fuzz.clip.json", error))
    PlayClip(clip);
  else
    fuzzkit::Refused(error);
  return 0;
}
