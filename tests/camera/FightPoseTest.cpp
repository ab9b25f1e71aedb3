// Entering and leaving the fight pose: the rig retargets immediately, the camera lands exactly on
// the pose, a request made mid-change is dropped, and a zero-length change does not leave the
// rig stuck.
#include "camera/CameraTestKit.h"
#include "camera/MiniSceneHelper.h"

namespace {

using camtest::CameraWorld;
using camtest::Rig;
using camtest::RigSetup;

class FightPose : public CameraWorld {
 protected:
  void SetUp() override {
    CameraWorld::SetUp();
    squad = StandingSquad({0.0f});
    point = GameObject::Create("CamPoint");
    point->transform().SetPosition({12, 4, -8});
  }
  Rig Make(float changeTime) {
    RigSetup setup;
    setup.fightModeChangeTime = changeTime;
    Rig r = MakeRig(squad[0].character, setup);
    Steps(1);
    return r;
  }
  void ExpectPose(const Rig& r, const Vector3& pos, const Vector3& euler, float fov, const char* what) {
    EXPECT_EQ(r.cameraObject->transform().localPosition(), pos) << what;
    EXPECT_EQ(r.cameraObject->transform().localRotation(), Math::Euler(euler)) << what;
    EXPECT_EQ(r.camera->fieldOfView, fov) << what;
  }
  std::vector<chartest::Figure<PlayerCharacter>> squad;
  GameObject* point = nullptr;
  const RigSetup s{};
};

TEST_F(FightPose, TheRigTargetsTheArenaPointAtOnceAndTheCameraEndsExactlyInTheFightPose) {
  Rig r = Make(0.5f);
  r.controller->SetFightMode(true, point);
  EXPECT_TRUE(r.controller->isFightNow());
  const Vector3 before = r.position();
  Steps(1);
  const Vector3 toPoint = point->transform().position() - before;
  EXPECT_NEAR(Math::Dot(r.position() - before, toPoint) / Math::SqrMagnitude(toPoint), 0.1f, 1e-4f)
      << "the first frame already closes a tenth of the way to the arena point";
  Steps(23);
  EXPECT_TRUE(r.controller->isFightModeChanging()) << "half a second is 25 frames";
  Steps(1);
  EXPECT_FALSE(r.controller->isFightModeChanging());
  ExpectPose(r, s.fightCameraPos, s.fightCameraEuler, s.fightFieldOfView, "after the change");
  Steps(200);
  EXPECT_NEAR(Math::Distance(r.position(), point->transform().position()), 0.0f, 1e-3f);
}

TEST_F(FightPose, ACallDuringAChangeIsLostNotQueued) {
  Rig r = Make(0.5f);
  r.controller->SetFightMode(true, point);
  Steps(10);
  r.controller->SetFightMode(false, nullptr);
  EXPECT_TRUE(r.controller->isFightNow());
  Steps(40);
  EXPECT_TRUE(r.controller->isFightNow()) << "nothing replays the lost call";
  ExpectPose(r, s.fightCameraPos, s.fightCameraEuler, s.fightFieldOfView, "still the fight pose");
  r.controller->SetFightMode(false, nullptr);  // once the change is over, a call goes through
  Steps(30);
  EXPECT_FALSE(r.controller->isFightNow());
  ExpectPose(r, s.normalCameraPos, s.normalCameraEuler, s.normalFieldOfView, "back to normal");
}

TEST_F(FightPose, AChangeOfNoLengthCompletesInsideTheCallAndLaterCallsStillWork) {
  Rig r = Make(0.0f);
  r.controller->SetFightMode(true, point);
  EXPECT_TRUE(r.controller->isFightNow());
  EXPECT_FALSE(r.controller->isFightModeChanging());
  ExpectPose(r, s.fightCameraPos, s.fightCameraEuler, s.fightFieldOfView, "entered at once");
  r.controller->SetFightMode(false, nullptr);
  EXPECT_FALSE(r.controller->isFightNow());
  ExpectPose(r, s.normalCameraPos, s.normalCameraEuler, s.normalFieldOfView, "left at once");
  r.controller->SetFightMode(true, point);
  EXPECT_TRUE(r.controller->isFightNow()) << "a third call still works";
}

TEST_F(FightPose, LeavingRetracesTheAnglesAndZoomButRunsThePositionCurveForward) {
  // A curve that lags: a quarter of the way at half time. Leaving, the angles and the zoom are
  // read backward and retrace the way in; the position is read forward from the fight pose.
  Rig r = Make(0.5f);
  AnimationCurve lagging({{0, 0, 0, 0}, {0.5f, 0.25f, 1, 1}, {1, 1, 2, 2}});
  r.controller->fightCameraEulerCurve = lagging;
  r.controller->fightCameraPosCurve = lagging;
  struct Sample {
    Vector3 pos;
    Quaternion rotation;
    float fov;
  };
  auto sample = [&] {
    return Sample{r.cameraObject->transform().localPosition(), r.cameraObject->transform().localRotation(), r.camera->fieldOfView};
  };
  r.controller->SetFightMode(true, point);
  Steps(5);
  const Sample in5 = sample();  // u = 0.2
  Steps(26);
  r.controller->SetFightMode(false, nullptr);
  Steps(20);
  const Sample out20 = sample();  // u = 0.8 of leaving: e = 0.2
  EXPECT_NEAR(Math::Angle(in5.rotation, out20.rotation), 0.0f, 0.05f);
  EXPECT_NEAR(in5.fov, out20.fov, 1e-3f);
  // Entering at u = 0.2 the camera is lagging.Evaluate(0.2) of the way from normal; leaving
  // at u = 0.8 it is lagging.Evaluate(0.8) of the way from the fight pose.
  auto fraction = [&](const Vector3& p, const Vector3& from, const Vector3& to) {
    return Math::Dot(p - from, to - from) / Math::SqrMagnitude(to - from);
  };
  EXPECT_NEAR(fraction(in5.pos, s.normalCameraPos, s.fightCameraPos), lagging.Evaluate(0.2f), 1e-3f);
  EXPECT_NEAR(fraction(out20.pos, s.fightCameraPos, s.normalCameraPos), lagging.Evaluate(0.8f), 1e-3f);
}

TEST_F(FightPose, AFightWithoutItsCameraPointHoldsTheRigStill) {
  Rig r = Make(0.2f);
  Steps(20);
  r.controller->SetFightMode(true, nullptr);
  const Vector3 held = r.position();
  Steps(30);
  EXPECT_EQ(r.position(), held);
  ExpectPose(r, s.fightCameraPos, s.fightCameraEuler, s.fightFieldOfView, "the pose changes all the same");
}

TEST_F(FightPose, ACameraAMiniSceneTookIsLeftToItWhileTheRigChangesPose) {
  Rig r = Make(0.2f);
  GameObject* view = GameObject::Create("View");
  view->transform().SetPosition({-5, 7, 3});
  auto* mini = GameObject::Create("MiniScene")->AddComponent<MiniSceneHelper>();
  mini->CameraPositions.emplace_back(view);
  Steps(1);
  mini->SetCamera(0, 0.0f, nullptr);
  ASSERT_EQ(r.cameraObject->transform().parent(), &view->transform());
  r.controller->SetFightMode(true, point);
  Steps(20);
  EXPECT_EQ(r.cameraObject->transform().localPosition(), Math::Zero3);
  EXPECT_EQ(r.cameraObject->transform().localRotation(), Math::Identity);
  EXPECT_EQ(r.camera->fieldOfView, s.normalFieldOfView);
  EXPECT_TRUE(r.controller->isFightNow()) << "the rig itself still goes to the arena";
}

}  // namespace
