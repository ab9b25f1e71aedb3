// The animation system's share of a frame: a squad of characters on the shipped controller,
// each posing its 15 bones (blends, cross-fades and clip events included; the events find no
// character component to call here), as World::Frame
// runs it after the per-frame work.
#include <benchmark/benchmark.h>

#include "characters/Registration.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/animation/AnimationWorld.h"
#include "engine/animation/Animator.h"

namespace {

const char* kBones[][2] = {{"Pelvis", "Rig"},           {"Torso", "Pelvis"},         {"Head", "Torso"},
                           {"UpperArm.L", "Torso"},     {"LowerArm.L", "UpperArm.L"}, {"Hand.L", "LowerArm.L"},
                           {"UpperArm.R", "Torso"},     {"LowerArm.R", "UpperArm.R"}, {"Hand.R", "LowerArm.R"},
                           {"UpperLeg.L", "Pelvis"},    {"LowerLeg.L", "UpperLeg.L"}, {"Foot.L", "LowerLeg.L"},
                           {"UpperLeg.R", "Pelvis"},    {"LowerLeg.R", "UpperLeg.R"}, {"Foot.R", "LowerLeg.R"}};

GameObject* Find(GameObject& root, const std::string& name) {
  if (root.name == name) return &root;
  for (auto& c : root.children())
    if (GameObject* f = Find(*c, name)) return f;
  return nullptr;
}

// `n` characters: a third running, a third fighting, a third switching state every half second.
static void BM_SquadFrame(benchmark::State& state) {
  RegisterCharactersComponents();  // the characters declare the operations the clips call
  World world;
  ProjectSettings::Current().assetsFolder = std::string(HOLEWAY_SOURCE_DIR) + "/assets";
  world.CreateScene("Bench");
  std::vector<Animator*> squad;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* root = GameObject::Create("Character");
    root->AddChild(GameObject::CreateDetached("Rig"));
    for (auto& [bone, parent] : kBones) Find(*root, parent)->AddChild(GameObject::CreateDetached(bone));
    auto* animator = root->AddComponent<Animator>();
    animator->controller = "animation/Character.controller.json";
    animator->SetInteger("Variant", 1 + i % 3);
    animator->SetFloat("SpeedK", i % 3 == 0 ? 0.8f : 0.0f);
    animator->SetTrigger(i % 3 == 1 ? "ToFight" : "ToRun");
    squad.push_back(animator);
  }
  AnimationSystem& system = *world.animation();
  system.Animate(1.0f / 60.0f);  // binds: files read, bones found
  const char* cycle[] = {"ToFall", "ToRun", "ToWaitFight", "ToDance"};
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0)
      for (size_t i = 2; i < squad.size(); i += 3) squad[i]->SetTrigger(cycle[(frame / 30) % 4]);
    system.Animate(1.0f / 60.0f);
  }
  state.counters["characters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SquadFrame)->Arg(30)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
