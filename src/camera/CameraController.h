#pragma once
// Keeps the squad's front runner in view as the level scrolls by. In LateUpdate the rig moves
// part of the way towards its target; each axis either tracks the followed character with an
// offset or stays at a fixed coordinate, and camera zones swap those settings. A periodic leader
// check switches to a member more than one unit further along +x. During a fight the rig aims at
// the arena's camera point while its child camera blends into the fight pose. On an upright
// screen the rig also frames the view through its camera's projection (UprightFraming).
#include <functional>

#include "camera/UprightFraming.h"
#include "characters/PlayerCharacter.h"
#include "core/BehaviourSingleton.h"
#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/Routine.h"

class CameraZone;

class CameraController : public BehaviourSingleton<CameraController> {
 public:
  static void Reflect(TypeBuilder<CameraController>& t);

  // Set per scene.
  Handle<PlayerCharacter> playerCharacter;  // the followed character; the leader check replaces it
  // The camera's object (a child of the rig) and camera; a test level may leave them empty, and
  // the fight pose then moves or zooms nothing.
  Handle<GameObject> cameraT;
  Handle<Camera> cam;
  float smoothPlayerFollow = 0.0f;          // follow stiffness, per second
  float fightModeChangeTime = 0.0f;         // seconds to and from the fight pose
  float tryGetNewCooldown = 0.0f;           // seconds between leader checks
  float blockTimeOnTeleport = 0.0f;         // leader checks pause this long once someone teleports
  Vector3 normalCameraPos{0.0f};
  Vector3 normalCameraEuler{0.0f};
  Vector3 fightCameraPos{0.0f};
  Vector3 fightCameraEuler{0.0f};
  float normalFieldOfView = 60.0f;
  float fightFieldOfView = 60.0f;
  AnimationCurve fightCameraEulerCurve;
  AnimationCurve fightCameraPosCurve;

  // A camera zone was entered: its nine axis values replace the rig's.
  void EnterZone(CameraZone* cameraZone);
  // Starts the change to (needFight) or from the fight pose; dropped while a change runs.
  void SetFightMode(bool needFight, GameObject* fightCameraPoint);
  // A character was teleported: records the game time.
  void OnTeleport();
  // Who leads the squad, asked by the leader check. The squad's books (a layer above) set it for
  // the current World; without it the camera keeps whom it follows.
  static void SetLeaderQuery(std::function<PlayerCharacter*()> query);
  // What an upright view must hold besides the followed figure (nothing: it follows), asked every
  // frame on such a screen. The squad's books set it for the current World.
  static void SetSubjectsQuery(std::function<void(FramingSubjects&)> query);
  // The shares of the screen the HUD covers at the top and the bottom on a screen of the given
  // pixels, asked every frame on an upright screen; the overlay (a layer above) sets it.
  static void SetHudClearanceQuery(std::function<UprightFraming::Clearance(const Vector2&)> query);

  PlayerCharacter* CurrentPlayerCharacter() const { return playerCharacter.Get(); }
  bool isFightNow() const { return _isFightNow; }
  float lastTeleportTime() const { return _lastTeleportTime; }
  // Whether a change to or from the fight pose is under way.
  bool isFightModeChanging() const { return SetFightModeRoutineHandle.IsRunning(); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // The follow rules of the three axes: a fixed coordinate, or the character's plus an offset.
  struct AxisRules {
    bool needFixedX, needFixedY, needFixedZ;
    float positionX, positionY, positionZ;
    float offsetX, offsetY, offsetZ;
  };

  Routine LeaderCheckRoutine();
  Routine ChangeOffsetRoutine(AxisRules rules);
  Routine SetFightModeRoutine(bool needFight);
  // The leader check: hands the camera to a character that leads by more than one unit.
  void TryGetNewPlayer();
  // The leader of the squad's books, or null (also when the level has no books).
  PlayerCharacter* Leader() const;
  // The followed character; a destroyed one is replaced by the leader at once (null when none).
  PlayerCharacter* FollowedOrLeader();
  // The follow step's target; false when there is nothing to follow, so the rig holds still.
  bool Target(Vector3& target);
  // Puts the camera at fraction u of the change (u = 1: the end pose exactly).
  void PoseCamera(bool needFight, float u);
  // The upright screen's zoom and lens shift for this frame.
  void FrameUpright();

  RoutineHandle ChangeOffsetRoutineHandle;   // the last zone-change routine started
  RoutineHandle SetFightModeRoutineHandle;   // the running fight-pose change; empty when idle
  bool _isFightNow = false;
  Handle<GameObject> fightCameraPoint;       // the rig's target while fighting; the arena owns it
  bool needFixedX = false, needFixedY = false, needFixedZ = false;
  float positionX = 0.0f, positionY = 0.0f, positionZ = 0.0f;
  float offsetX = 0.0f, offsetY = 0.0f, offsetZ = 0.0f;
  float _lastTeleportTime = -999.0f;  // game seconds
  UprightFraming _framing;
  FramingSubjects _subjects_Buffer;
};
