/*
 * Non-template helpers for toggling objects and for simple colour and vector values; the last two
 * return new values and leave their arguments unchanged.
 */
#include "core/Extensions.h"

#include "engine/GameObject.h"

namespace Extensions {
void SetActive(GameObject* object) {
  // Null is a caller error, checked by assert and so only in builds without NDEBUG.
  assert(object && "Extensions::SetActive: null object");
  object->SetActive(true);
}

void SetInactive(Component* component) {
  assert(component && component->gameObject() && "Extensions::SetInactive: null or detached component");
  component->gameObject()->SetActive(false);
}

Color WithAlpha(const Color& color, float alpha) { return Color(color.r, color.g, color.b, alpha); }

Vector3 Abs(const Vector3& vector) { return Vector3(std::fabs(vector.x), std::fabs(vector.y), std::fabs(vector.z)); }
}  // namespace Extensions
