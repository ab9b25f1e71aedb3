#include "camera/MiniSceneHelper.h"

#include "engine/GameObject.h"

void MiniSceneHelper::Reflect(TypeBuilder<MiniSceneHelper>& t) { t.Field("CameraPositions", &MiniSceneHelper::CameraPositions); }

void MiniSceneHelper::StartScene() { gameObject()->SetActive(true); }
void MiniSceneHelper::StopScene() { gameObject()->SetActive(false); }
void MiniSceneHelper::SetCamera(int, float, std::function<void()> callback) {
  if (callback) callback();
}
