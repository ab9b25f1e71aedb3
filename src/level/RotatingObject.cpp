/*
 * Turns the object a little each frame, scaled by elapsed time so the frame rate does not matter.
 */
#include "level/RotatingObject.h"

#include "engine/Time.h"
#include "engine/Transform.h"

void RotatingObject::Reflect(TypeBuilder<RotatingObject>& t) { t.Field("rotateVector", &RotatingObject::rotateVector); }

void RotatingObject::Update() { transform().Rotate(rotateVector * Time::deltaTime()); }
