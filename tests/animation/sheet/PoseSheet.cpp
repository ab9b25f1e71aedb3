// pose_sheet: renders the character's states side by side into one PNG, so the poses can be
// judged at phone size. A development aid, not a test: run it under Xvfb where there is no
// display.
//
//   xvfb-run -a build/bin/pose_sheet out.png [seconds into each state] [yaw] [prefab]
//
// Each figure is the rig of the character contract built from primitives, or a copy of the
// shipped prefab named (PlayerCharacter, EnemyCharacter; its body held still), facing the
// camera's right (+x) as the characters do in a level, or turned by `yaw` degrees.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/AnimationTestKit.h"
#include "app/ComponentTable.h"
#include "app/Session.h"
#include "engine/Camera.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/physics/Rigidbody.h"
#include "engine/MeshFilter.h"
#include "engine/gl/Renderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/window/Window.h"

namespace {

// A white limb from the bone's joint to its child joint (`length` along -y).
void Limb(GameObject& bone, float length, float thickness, const char* shape = "Capsule", Color color = {1, 1, 1, 1}) {
  GameObject* look = bone.AddChild(GameObject::CreateDetached(bone.name + " look"));
  look->transform().SetLocalPosition({0, -length * 0.5f, 0});
  look->transform().SetLocalScale({thickness, length * 0.5f + thickness * 0.5f, thickness});
  look->AddComponent<MeshFilter>()->SetMesh(shape == std::string("Sphere") ? Primitives::Sphere() : Primitives::Capsule());
  look->AddComponent<MeshRenderer>()->color = color;
}

// The rig of the contract with a look of primitives.
GameObject* CodeFigure(const std::string& trigger, Vector3 at, float yaw) {
  GameObject* root = GameObject::Create("Figure " + trigger);
  root->transform().SetPosition(at);
  root->transform().SetRotation(Math::Euler(0, yaw, 0));
  anim_test::BuildRig(*root);
  auto bone = [&](const char* n) { return anim_test::FindBelow(*root, n); };
  for (const char* side : {".L", ".R"}) {
    Limb(*bone((std::string("UpperArm") + side).c_str()), 0.19f, 0.07f);
    Limb(*bone((std::string("LowerArm") + side).c_str()), 0.18f, 0.065f);
    Limb(*bone((std::string("UpperLeg") + side).c_str()), 0.25f, 0.085f);
    Limb(*bone((std::string("LowerLeg") + side).c_str()), 0.24f, 0.075f);
  }
  GameObject* torso = bone("Torso")->AddChild(GameObject::CreateDetached("Torso look"));
  torso->transform().SetLocalPosition({0, 0.17f, 0});
  torso->transform().SetLocalScale({0.15f, 0.19f, 0.12f});
  torso->AddComponent<MeshFilter>()->SetMesh(Primitives::Capsule());
  torso->AddComponent<MeshRenderer>()->color = {1, 1, 1, 1};
  GameObject* head = bone("Head")->AddChild(GameObject::CreateDetached("Head look"));
  head->transform().SetLocalPosition({0, 0.1f, 0.0f});
  head->transform().SetLocalScale(Vector3(0.22f));
  head->AddComponent<MeshFilter>()->SetMesh(Primitives::Sphere());
  head->AddComponent<MeshRenderer>()->color = {1, 1, 1, 1};
  GameObject* hair = bone("Head")->AddChild(GameObject::CreateDetached("Hair look"));
  hair->transform().SetLocalPosition({0, 0.2f, -0.02f});
  hair->transform().SetLocalScale({0.2f, 0.08f, 0.2f});
  hair->AddComponent<MeshFilter>()->SetMesh(Primitives::Sphere());
  hair->AddComponent<MeshRenderer>()->color = {0.95f, 0.35f, 0.2f, 1};
  root->AddComponent<Animator>()->controller = "animation/Character.controller.json";
  return root;
}

GameObject* Figure(const std::string& trigger, int variant, float speedK, Vector3 at, float yaw, const PrefabRef& prefab) {
  GameObject* root = prefab ? Instantiate(prefab, at, Math::Euler(0, yaw, 0)) : CodeFigure(trigger, at, yaw);
  if (auto* body = root->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  auto* animator = root->GetComponent<Animator>();
  animator->SetFloat("IdleVariant", static_cast<float>(variant));
  animator->SetInteger("Variant", variant);
  animator->SetFloat("SpeedK", speedK);
  animator->SetTrigger(trigger);
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pose_sheet OUT.png [seconds] [yaw]\n");
    return 2;
  }
  float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 0.5f;
  float yaw = argc > 3 ? std::strtof(argv[3], nullptr) : 90.0f;
  RegisterAllComponents();
  anim_test::RegisterTypes();
  World world;
  ProjectFile::Load(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json");

  Window window;
  std::string error;
  if (!window.Open("Poses", 1600, 720, false, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  Renderer renderer;
  if (!renderer.Init(ProjectSettings::Current().assetsFolder, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;

  world.CreateScene("Poses");
  PrefabRef prefab = argc > 4 ? PrefabLibrary::Load(argv[4]) : nullptr;
  if (argc > 4 && !prefab) return 1;
  world.screenSize = window.drawableSize();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  cameraObject->transform().SetPosition({3.8f, 1.25f, -8.6f});
  cameraObject->transform().SetRotation(Math::Euler(3, 0, 0));

  struct Shot {
    const char* trigger;
    int variant;
    float speedK;
  } shots[] = {{"ToRun", 1, 0}, {"ToRun", 2, 0}, {"ToRun", 3, 0},       {"ToRun", 4, 0},       {"ToRun", 1, 1},
               {"ToFall", 1, 0}, {"ToFly", 1, 0}, {"ToSwim", 1, 0},     {"ToClimb", 1, 0},     {"ToWaitRescue", 1, 0},
               {"ToWaitFight", 1, 0}, {"ToWaitFight", 2, 0}, {"ToWaitFight", 3, 0}, {"ToFight", 1, 0}, {"ToFight", 2, 0},
               {"ToFight", 3, 0}, {"ToFightWalk", 1, 0}, {"ToDance", 1, 0}, {"ToDance", 2, 0}, {"ToDance", 3, 0}};
  int i = 0;
  for (auto& s : shots) {
    float x = static_cast<float>(i % 10) * 0.85f;  // a row of idles, run and air; a row of fights
    float y = i < 10 ? 1.5f : 0.0f;
    Figure(s.trigger, s.variant, s.speedK, {x, y, 0}, yaw, prefab);
    ++i;
  }
  int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int f = 0; f <= frames; ++f) world.Frame(1.0f / 60.0f);
  Vector2 drawable = window.drawableSize();
  renderer.Render(world, drawable);
  if (!renderer.CapturePNG(argv[1], drawable, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  std::printf("%s\n", argv[1]);
  return 0;
}
