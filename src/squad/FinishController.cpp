#include "squad/FinishController.h"

#include "engine/GameObject.h"

void FinishController::Reflect(TypeBuilder<FinishController>& t) {
  ReflectSingleton(t);
  t.Field("points", &FinishController::points);
}

Vector3 FinishController::GetPoint() {
  FinishController* controller = Instance();
  return controller ? controller->GetNextPoint() : Vector3(0.0f);
}

Vector3 FinishController::GetNextPoint() { return Vector3(0.0f); }
