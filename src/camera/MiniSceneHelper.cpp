#include "camera/MiniSceneHelper.h"

#include <glm/gtc/quaternion.hpp>

#include "camera/FrameProgress.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {
// The normalised straight blend from `from` to the identity, the short way round.
Quaternion BlendToIdentity(Quaternion from, float s) {
  if (glm::dot(from, Math::Identity) < 0.0f) from = -from;
  Quaternion q = from * (1.0f - s) + Math::Identity * s;
  return glm::normalize(q);
}
}  // namespace

void MiniSceneHelper::Reflect(TypeBuilder<MiniSceneHelper>& t) { t.Field("CameraPositions", &MiniSceneHelper::CameraPositions); }

void MiniSceneHelper::Start() { gameObject()->SetActive(false); }

void MiniSceneHelper::StartScene() { gameObject()->SetActive(true); }
void MiniSceneHelper::StopScene() { gameObject()->SetActive(false); }

void MiniSceneHelper::SetCamera(int position, float time, std::function<void()> callback) {
  // Scene events pass the index: a wrong one is the scene's mistake, so say so and do nothing.
  if (position < 0 || position >= static_cast<int>(CameraPositions.size()) || !CameraPositions[position]) {
    Debug::LogError("MiniSceneHelper on " + gameObject()->name + ": CameraPositions has no viewpoint " +
                    std::to_string(position));
    return;
  }
  Camera* camera = Camera::main();
  if (!camera) {
    Debug::LogError("MiniSceneHelper on " + gameObject()->name + ": there is no main camera to move");
    return;
  }
  Transform& t = camera->transform();
  t.SetParent(&CameraPositions[position]->transform(), true);
  if (time > 0.0f) {
    StartCoroutine(MoveRoutine(camera->gameObject(), time, std::move(callback)));
    return;
  }
  t.SetLocalPosition(Math::Zero3);
  t.SetLocalRotation(Math::Identity);
  if (callback) callback();
}

Routine MiniSceneHelper::MoveRoutine(Handle<GameObject> camera, float time, std::function<void()> callback) {
  // No easing: constant speed in position, nearly so in rotation.
  const Vector3 p0 = camera->transform().localPosition();
  const Quaternion r0 = camera->transform().localRotation();
  FrameProgress progress(time);
  while (!progress.Done()) {
    if (!camera) co_return;  // the camera went with its scene
    float s = progress.Fraction();
    camera->transform().SetLocalPosition(p0 * (1.0f - s));
    camera->transform().SetLocalRotation(BlendToIdentity(r0, s));
    co_await NextFrame{};
    progress.Advance(Time::deltaTime());
  }
  if (!camera) co_return;
  camera->transform().SetLocalPosition(Math::Zero3);
  camera->transform().SetLocalRotation(Math::Identity);
  if (callback) callback();
}
