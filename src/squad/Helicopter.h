#pragma once
// The helicopter over the goal. The first squad member near it lowers the rope and opens the
// door; members climbing into the cabin finish. On the win it pulls the rope in, closes the
// door and flies off along a curve. A helicopter without an active cabin detector waits for
// nobody and leaves as soon as it becomes active.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class Collider;
class TriggerDetector;
template <class T>
class TypeBuilder;

class Helicopter : public Component {
 public:
  static void Reflect(TypeBuilder<Helicopter>& t);

  // The level's finish helicopter: the last one with a cabin detector that became active in the
  // current World.
  static Handle<Helicopter>& FinishHelicopter();

  // Set per scene.
  Handle<GameObject> stairToDisable;               // switched off at departure
  Handle<TriggerDetector> throwRopeTriggerDetector;  // first entry lowers the rope
  Handle<TriggerDetector> getPlayerTriggerDetector;  // entering it finishes a squad member
  Vector3 doorOpenedRotation{0.0f};                // door local Euler angles, degrees
  Vector3 doorClosedRotation{0.0f};
  float doorCloseTime = 0.0f;                      // seconds to open or to close the door
  Handle<GameObject> door;
  AnimationCurve flySpeedCurve;                    // departure progress over normalised time
  Vector3 flyMaxOffset{0.0f};                      // displacement over the departure
  float flyTime = 0.0f;
  Handle<GameObject> ropeT;                        // local y scale is the rope's length
  float ropeMaxScale = 0.0f;
  float ropeScaleDuration = 0.0f;

  // The departure: stair off, rope in, door shut, fly along the curve. Only the first call of
  // a helicopter's life counts, so a repeated win cannot send it off a second time.
  void StartFly();

  bool isRopeThrowed() const { return _isRopeThrowed; }
  bool isFlying() const { return _isFlying; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCabinEntered(Collider& other);
  void OnRopeVolumeEntered(Collider& other);
  void ThowRope();
  void SetRopeLength(float length);
  Routine RopeRoutine(bool needThrow);
  Routine SetDoorOpenedRoutine(bool needOpened);
  Routine FlyRoutine();

  bool _isRopeThrowed = false;
  bool _isFlying = false;
  // The rope and the door each run one routine at a time: a departure right after the rope
  // went down must not race the lowering for the same scale.
  RoutineHandle _ropeRoutine;
  RoutineHandle _doorRoutine;
};
