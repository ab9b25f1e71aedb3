#pragma once
// The camera rig that follows the leading squad member. So far only the teleport bookkeeping:
// a teleport records when it happened, so the leader check can hold still for a moment while
// the moved character's lead means nothing yet.
#include "core/BehaviourSingleton.h"

class CameraController : public BehaviourSingleton<CameraController> {
 public:
  static void Reflect(TypeBuilder<CameraController>& t);

  float blockTimeOnTeleport = 0.0f;  // after a teleport the leader check is skipped this long

  // A character was teleported: records the game time.
  void OnTeleport();

  float lastTeleportTime() const { return _lastTeleportTime; }

 private:
  float _lastTeleportTime = -999.0f;  // game seconds
};
