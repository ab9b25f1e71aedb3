/*
 * Converts a marker's sphere into one immediate hole through TapHallManager, then removes the
 * marker.
 */
#include "ground/StartHallPoint.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "ground/TapHallManager.h"

void StartHallPoint::Reflect(TypeBuilder<StartHallPoint>& t) { t.Field("sphereCollider", &StartHallPoint::sphereCollider); }

void StartHallPoint::Start() {
  if (sphereCollider) {
    TapHallManager::MakeStartHole(transform().position(), sphereCollider->radius() * transform().lossyScale().x);
  } else {
    Debug::LogWarning("StartHallPoint on \"" + name() + "\": sphereCollider is not set, no starting hole is punched");
  }
  // Reached on both branches, so a marker without a sphere is removed as well.
  World::Current().Destroy(gameObject());
}
