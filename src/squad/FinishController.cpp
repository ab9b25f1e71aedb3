#include "squad/FinishController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

void FinishController::Reflect(TypeBuilder<FinishController>& t) {
  ReflectSingleton(t);
  t.Field("points", &FinishController::points);
}

Vector3 FinishController::GetPoint() {
  FinishController* controller = Instance();
  return controller ? controller->GetNextPoint() : Vector3(0.0f);
}

Vector3 FinishController::GetNextPoint() {
  if (points.empty()) {
    Debug::LogError("FinishController '" + gameObject()->name + "': points is empty; no finish point to give");
    return Vector3(0.0f);
  }
  // The list is public and may have shrunk since the last call.
  if (curIndex < 0 || curIndex >= static_cast<int>(points.size())) curIndex = 0;
  // A point removed from the scene gives the controller's own position rather than nothing.
  GameObject* point = points[static_cast<size_t>(curIndex)].Get();
  const Vector3 p = point ? point->transform().position() : transform().position();
  Debug::Log("GetNext " + std::to_string(curIndex) + "   " + Math::ToString(p));
  ++curIndex;
  if (curIndex > static_cast<int>(points.size()) - 1) curIndex -= static_cast<int>(points.size());
  return p;
}
