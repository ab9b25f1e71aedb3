#include "camera/CameraController.h"

#include "camera/CameraZone.h"
#include "camera/FrameProgress.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/Teleport.h"

namespace {
// A lead of this much along +x or less never takes the camera.
constexpr float kLeadToHandOver = 1.0f;

Vector3 LerpEuler(const Vector3& from, const Vector3& to, float k) { return from + (to - from) * k; }
}  // namespace

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
  ReflectSingleton(t);
  t.Field("playerCharacter", &CameraController::playerCharacter)
      .Field("cameraT", &CameraController::cameraT)
      .Field("cam", &CameraController::cam)
      .Field("smoothPlayerFollow", &CameraController::smoothPlayerFollow)
      .Field("fightModeChangeTime", &CameraController::fightModeChangeTime)
      .Field("tryGetNewCooldown", &CameraController::tryGetNewCooldown)
      .Field("blockTimeOnTeleport", &CameraController::blockTimeOnTeleport)
      .Field("normalCameraPos", &CameraController::normalCameraPos)
      .Field("normalCameraEuler", &CameraController::normalCameraEuler)
      .Field("fightCameraPos", &CameraController::fightCameraPos)
      .Field("fightCameraEuler", &CameraController::fightCameraEuler)
      .Field("normalFieldOfView", &CameraController::normalFieldOfView)
      .Range(1.0f, 179.0f)
      .Field("fightFieldOfView", &CameraController::fightFieldOfView)
      .Range(1.0f, 179.0f)
      .Field("fightCameraEulerCurve", &CameraController::fightCameraEulerCurve)
      .Field("fightCameraPosCurve", &CameraController::fightCameraPosCurve);
}

void CameraController::Start() { StartCoroutine(LeaderCheckRoutine()); }

// ---------------------------------------------------------------------------------------------
// Following.

void CameraController::LateUpdate() {
  Vector3 target;
  if (Target(target)) {
    Transform& rig = transform();
    float k = Math::Clamp01(Time::deltaTime() * smoothPlayerFollow);
    Vector3 p = rig.position();
    rig.SetPosition(p + (target - p) * k);
  }
  FrameUpright();
}

bool CameraController::Target(Vector3& target) {
  if (_isFightNow) {
    // An arena without its camera point: hold still rather than chase the origin.
    GameObject* point = fightCameraPoint.Get();
    if (!point) return false;
    target = point->transform().position();
    return true;
  }
  Vector3 followed(0.0f);
  if (!(needFixedX && needFixedY && needFixedZ)) {
    PlayerCharacter* character = FollowedOrLeader();
    if (!character) return false;
    followed = character->transform().position();
  }
  target.x = needFixedX ? positionX : followed.x + offsetX;
  target.y = needFixedY ? positionY : followed.y + offsetY;
  target.z = needFixedZ ? positionZ : followed.z + offsetZ;
  return true;
}

PlayerCharacter* CameraController::FollowedOrLeader() {
  // A character the water took leaves no death behind: its handle reads null (or it waits for
  // the end of the frame to go), so the camera takes the leader now instead of reading it.
  if (!playerCharacter.IsAlive()) playerCharacter = Leader();
  return playerCharacter.Get();
}

namespace {
struct CameraLeader {
  std::function<PlayerCharacter*()> query;  // null: no squad books in this World
};
}  // namespace

void CameraController::SetLeaderQuery(std::function<PlayerCharacter*()> query) {
  WorldContext<CameraLeader>().query = std::move(query);
}

PlayerCharacter* CameraController::Leader() const {
  // Quietly: a test level may have a camera and no squad books; the camera then keeps whom it follows.
  const auto& query = WorldContext<CameraLeader>().query;
  return query ? query() : nullptr;
}

namespace {
struct UprightView {
  std::function<void(FramingSubjects&)> subjects;                      // null: no squad books here
  std::function<UprightFraming::Clearance(const Vector2&)> clearance;  // null: no HUD here
};
}  // namespace

void CameraController::SetSubjectsQuery(std::function<void(FramingSubjects&)> query) {
  WorldContext<UprightView>().subjects = std::move(query);
}

void CameraController::SetHudClearanceQuery(std::function<UprightFraming::Clearance(const Vector2&)> query) {
  WorldContext<UprightView>().clearance = std::move(query);
}

void CameraController::FrameUpright() {
  Camera* camera = cam.Get();
  if (!camera) return;
  // A camera a mini scene took away is that scene's to frame, with the plain view.
  if (!camera->transform().IsChildOf(&transform())) {
    camera->zoom = 1.0f;
    camera->lensShift = Vector2(0.0f);
    _framing.Restart();
    return;
  }
  if (!UprightFraming::IsUpright(*camera)) {
    _framing.Apply(*camera, {}, {}, {}, 0.0f);  // unframed
    return;
  }
  const UprightView& view = WorldContext<UprightView>();
  UprightFraming::Followed followed;
  if (PlayerCharacter* character = playerCharacter.Get()) {
    followed.present = true;
    followed.feet = character->transform().position();
    followed.falling = character->CurrentState() == CharacterState::Fall;
  }
  _subjects_Buffer.Clear();
  if (view.subjects) view.subjects(_subjects_Buffer);
  UprightFraming::Clearance clearance;
  if (view.clearance) clearance = view.clearance(World::Current().screenSize);
  _framing.Apply(*camera, followed, _subjects_Buffer, clearance, Time::deltaTime());
}

void CameraController::Awake() {
  BehaviourSingleton::Awake();
  if (!IsLiveInstance(this)) return;
  Listen(Teleport::PlayerTeleportedAction(), &CameraController::OnTeleport);
  // The level's first picture is drawn before any LateUpdate: framed already, on what can be
  // known now, and framed afresh (not eased) on the first follow step.
  FrameUpright();
  _framing.Restart();
}

// ---------------------------------------------------------------------------------------------
// The leader check.

Routine CameraController::LeaderCheckRoutine() {
  for (;;) {
    TryGetNewPlayer();
    co_await WaitForSeconds{tryGetNewCooldown};
  }
}

void CameraController::TryGetNewPlayer() {
  if (_lastTeleportTime > Time::time() - blockTimeOnTeleport) return;
  PlayerCharacter* leader = Leader();
  if (!leader) return;
  PlayerCharacter* followed = FollowedOrLeader();
  if (leader == followed) return;
  if (leader->transform().position().x - followed->transform().position().x > kLeadToHandOver) playerCharacter = leader;
}

void CameraController::OnTeleport() { _lastTeleportTime = Time::time(); }

// ---------------------------------------------------------------------------------------------
// Camera zones.

void CameraController::EnterZone(CameraZone* zone) {
  assert(zone && "EnterZone: needs the zone entered");
  StopCoroutine(ChangeOffsetRoutineHandle);
  ChangeOffsetRoutineHandle = StartCoroutine(ChangeOffsetRoutine(AxisRules{
      zone->NeedFixedX, zone->NeedFixedY, zone->NeedFixedZ, zone->PositionX, zone->PositionY, zone->PositionZ,
      zone->OffsetX, zone->OffsetY, zone->OffsetZ}));
}

Routine CameraController::ChangeOffsetRoutine(AxisRules rules) {
  // All nine at once and unsmoothed: the follow step makes the visible change gradual.
  needFixedX = rules.needFixedX;
  needFixedY = rules.needFixedY;
  needFixedZ = rules.needFixedZ;
  positionX = rules.positionX;
  positionY = rules.positionY;
  positionZ = rules.positionZ;
  offsetX = rules.offsetX;
  offsetY = rules.offsetY;
  offsetZ = rules.offsetZ;
  co_return;
}

// ---------------------------------------------------------------------------------------------
// The fight pose.

void CameraController::SetFightMode(bool needFight, GameObject* point) {
  if (SetFightModeRoutineHandle.IsRunning()) return;  // dropped, not queued
  fightCameraPoint = point;
  SetFightModeRoutineHandle = StartCoroutine(SetFightModeRoutine(needFight));
  // A change of no length ended inside the call: keep no handle, or every later call is dropped.
  if (!SetFightModeRoutineHandle.IsRunning()) SetFightModeRoutineHandle = {};
}

Routine CameraController::SetFightModeRoutine(bool needFight) {
  _isFightNow = needFight;
  FrameProgress progress(fightModeChangeTime);
  while (!progress.Done()) {
    PoseCamera(needFight, progress.Fraction());
    co_await NextFrame{};
    progress.Advance(Time::deltaTime());
  }
  PoseCamera(needFight, 1.0f);
  SetFightModeRoutineHandle = {};
}

void CameraController::PoseCamera(bool needFight, float u) {
  // The position blends from the old pose to the new one, u rising either way. Angles and field
  // of view always blend from normal (0) to fight (1), so on the way out e falls from 1 to 0.
  const bool end = u >= 1.0f;
  float e = needFight ? u : 1.0f - u;
  // A camera a mini scene took away is that scene's to pose; the rig leaves it alone.
  if (GameObject* camera = cameraT.Get(); camera && camera->transform().IsChildOf(&transform())) {
    Transform& t = camera->transform();
    const Vector3& from = needFight ? normalCameraPos : fightCameraPos;
    const Vector3& to = needFight ? fightCameraPos : normalCameraPos;
    if (end) {
      t.SetLocalPosition(to);
      t.SetLocalEulerAngles(needFight ? fightCameraEuler : normalCameraEuler);
    } else {
      t.SetLocalPosition(from + (to - from) * Math::Clamp01(fightCameraPosCurve.Evaluate(u)));
      t.SetLocalEulerAngles(LerpEuler(normalCameraEuler, fightCameraEuler, Math::Clamp01(fightCameraEulerCurve.Evaluate(e))));
    }
  }
  if (Camera* camera = cam.Get(); camera && camera->transform().IsChildOf(&transform()))
    camera->fieldOfView = end ? (needFight ? fightFieldOfView : normalFieldOfView)
                              : normalFieldOfView + (fightFieldOfView - normalFieldOfView) * e;
}
