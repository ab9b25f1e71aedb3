#pragma once
// A headless digging scene on real physics: a camera looking along +z, an invisible catcher
// surface in the plane of the blocks' faces (z = -0.5 for blocks centred on z = 0), the dig
// controller, the effects manager, and helpers to touch a world point.
#include <gtest/gtest.h>

#include "GroundTestKit.h"
#include "effects/VFXManager.h"
#include "engine/Camera.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "ground/TapHallManager.h"

namespace groundtest {

constexpr int kGroundLayer = 8;
constexpr int kDestroyableLayer = 9;
constexpr int kBonusLayer = 11;
constexpr int kCatcherLayer = 13;
constexpr float kFrame = 1.0f / 60.0f;

// A block with face and border colliders (the border ones on a child without a Ground).
inline Block MakeSolidBlock(Vector3 scale, Vector3 position = Vector3(0.0f), int layer = kGroundLayer) {
  auto object = GameObject::CreateDetached("Ground");
  object->layer = layer;
  object->transform().SetLocalPosition(position);
  object->transform().SetLocalScale(scale);
  Block b;
  b.face = object->AddComponent<MeshFilter>();
  auto* faceCollider = object->AddComponent<MeshCollider>();
  auto borderObject = GameObject::CreateDetached("Border");
  borderObject->layer = layer;
  b.border = borderObject->AddComponent<MeshFilter>();
  auto* borderCollider = borderObject->AddComponent<MeshCollider>();
  object->AddChild(std::move(borderObject));
  b.ground = object->AddComponent<Ground>();
  b.ground->faceMeshFilter = b.face;
  b.ground->faceMeshCollider = faceCollider;
  b.ground->borderMeshFilter = b.border;
  b.ground->borderMeshCollider = borderCollider;
  b.object = ActiveScene().AddRoot(std::move(object));
  return b;
}

class DigScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectSettings& settings = ProjectSettings::Current();
    settings.layerNames[kGroundLayer] = "Ground";
    settings.layerNames[kDestroyableLayer] = "DestroyableDefault";
    settings.layerNames[kBonusLayer] = "Bonus";
    settings.layerNames[kCatcherLayer] = "TouchCatcher";

    ActiveScene();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, 0, -12});
    camera = cameraObject->AddComponent<Camera>();
    vfx = GameObject::Create("VFX")->AddComponent<VFXManager>();
    manager = GameObject::Create("TapHallManager")->AddComponent<TapHallManager>();
    manager->mainCamera = camera;
    manager->pressableLayerMask = (1 << kGroundLayer) | (1 << kDestroyableLayer) | (1 << kBonusLayer);
    manager->mouseCatherLayerMask = 1 << kCatcherLayer;
    manager->startPressSize = 0.1f;
    manager->fullPressSize = 0.6f;
    manager->pressAnimationDuration = 0.2f;
    manager->maxEffectsPerTick = 10;
  }
  // A catcher surface whose front lies in the plane z = -0.5, over x in [x0, x1].
  GameObject* MakeCatcher(float x0 = -50, float x1 = 50) {
    GameObject* catcher = GameObject::Create("TouchCatcher");
    catcher->layer = kCatcherLayer;
    catcher->transform().SetPosition({(x0 + x1) * 0.5f, 0, -0.5f + 0.005f});
    catcher->AddComponent<BoxCollider>()->SetSize({x1 - x0, 60, 0.01f});
    return catcher;
  }

  // Holds the pointer over a world point for one frame.
  void Touch(const Vector3& worldPoint) {
    world.pointer.held = true;
    world.pointer.position = Vector2(camera->WorldToScreenPoint(worldPoint));
    world.Frame(kFrame);
  }
  void Idle(int frames = 1) {
    world.pointer.held = false;
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }

  World world;
  Camera* camera = nullptr;
  VFXManager* vfx = nullptr;
  TapHallManager* manager = nullptr;
};

}  // namespace groundtest
