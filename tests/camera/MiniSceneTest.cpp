// The mini-scene camera path: hidden at the start, shown and hidden on request, and the main
// camera jumping or gliding into a viewpoint with the callback at the end.
#include <gtest/gtest.h>

#include "camera/MiniSceneHelper.h"
#include "camera/Registration.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MiniScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCameraComponents();
    world.CreateScene("Test");
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    // A raised, tilted start pose gives a viewpoint move both a position and a rotation to bring
    // to the anchor's.
    camObject->transform().SetPosition({0, 2, -10});
    camObject->transform().SetEulerAngles({10, 20, 0});
    camera = camObject->AddComponent<Camera>();
    helper = GameObject::Create("MiniScene")->AddComponent<MiniSceneHelper>();
    // The viewpoints stand outside the mini scene, so a hidden one does not hide the camera.
    for (const Vector3& p : {Vector3(5, 1, -3), Vector3(-4, 6, 2)}) {
      GameObject* anchor = GameObject::Create("View");
      anchor->transform().SetPosition(p);
      // The yaw depends on x, so the two viewpoints differ in rotation too: x = 5 gives -90
      // degrees and x = -4 gives 72.
      anchor->transform().SetEulerAngles({0, -90.0f * p.x / 5.0f, 15});
      helper->CameraPositions.emplace_back(anchor);
    }
    Frames(1);  // its first frame hides the mini scene
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  Transform& cam() { return camera->transform(); }
  Transform& anchor(int i) { return helper->CameraPositions[i]->transform(); }
  // Being at a viewpoint means being the anchor's child with a zero local pose. The comparisons
  // take no tolerance, so a glide has to land on the pose and not merely come near it.
  void ExpectAtAnchor(int i) {
    EXPECT_EQ(cam().parent(), &anchor(i));
    EXPECT_EQ(cam().localPosition(), Math::Zero3);
    EXPECT_EQ(cam().localRotation(), Math::Identity);
  }

  World world;
  Camera* camera = nullptr;
  MiniSceneHelper* helper = nullptr;
  int called = 0;
  std::function<void()> Count() {
    return [this] { ++called; };
  }
};

TEST_F(MiniScene, StartsHiddenAndIsShownAndHiddenOnRequest) {
  EXPECT_FALSE(helper->gameObject()->activeSelf());
  helper->StartScene();
  EXPECT_TRUE(helper->gameObject()->activeSelf());
  helper->StopScene();
  EXPECT_FALSE(helper->gameObject()->activeSelf());
}

TEST_F(MiniScene, NoTimeJumpsIntoTheViewpointAndCallsBackInsideTheCall) {
  for (float time : {0.0f, -1.0f}) {
    called = 0;
    // Each pass uses the other viewpoint, so the negative time also has to move the camera and
    // cannot pass on the pose left by the first.
    helper->SetCamera(time == 0.0f ? 0 : 1, time, Count());
    EXPECT_EQ(called, 1) << "time " << time;
    ExpectAtAnchor(time == 0.0f ? 0 : 1);
  }
  helper->SetCamera(0, 0.0f, nullptr);  // no callback is fine
  ExpectAtAnchor(0);
}

TEST_F(MiniScene, ASecondAtSixtyFramesASecondTakesSixtyFramesAtConstantSpeed) {
  helper->StartScene();
  const Vector3 startWorld = cam().position();
  helper->SetCamera(1, 1.0f, Count());
  EXPECT_EQ(cam().parent(), &anchor(1));
  EXPECT_NEAR(Math::Distance(cam().position(), startWorld), 0.0f, 1e-4f) << "reparenting keeps the world pose";
  // The parent changes at the start of the glide, so what remains is a straight run of the local
  // position from p0 to zero. After 30 of 60 frames it should be p0 * 0.5.
  const Vector3 p0 = cam().localPosition();
  Frames(30);
  EXPECT_NEAR(Math::Distance(cam().localPosition(), p0 * 0.5f), 0.0f, 1e-3f) << "halfway at half time";
  Frames(29);
  EXPECT_EQ(called, 0) << "59 frames";
  Frames(1);
  EXPECT_EQ(called, 1) << "the 60th frame";
  ExpectAtAnchor(1);
  // Extra frames after arrival show that the callback fires once and not on each later frame.
  Frames(10);
  EXPECT_EQ(called, 1);
}

TEST_F(MiniScene, MovingToTheViewpointTheCameraIsAtKeepsItStillAndStillCallsBackAfterTheTime) {
  helper->StartScene();
  // The jump puts the camera on viewpoint 0 first, so the timed move starts and ends at the same
  // pose. Its 0.5 s is 30 frames: 29 in the loop, then the one that calls back.
  helper->SetCamera(0, 0.0f, nullptr);
  helper->SetCamera(0, 0.5f, Count());
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    ExpectAtAnchor(0);
  }
  EXPECT_EQ(called, 0);
  Frames(1);
  EXPECT_EQ(called, 1);
}

TEST_F(MiniScene, HidingTheSceneStopsTheMoveAndItsCallback) {
  helper->StartScene();
  helper->SetCamera(0, 0.5f, Count());
  Frames(10);
  const Vector3 local = cam().localPosition();
  helper->StopScene();
  // The move had 20 of its 30 frames left, so 60 more would have finished it had it kept running.
  Frames(60);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(cam().localPosition(), local);
}

TEST_F(MiniScene, AViewpointThatIsNotThereIsReportedAndTheCameraStaysPut) {
  Transform* parent = cam().parent();
  const Vector3 p = cam().position();
  // SetUp adds two viewpoints, so 0 and 1 are valid. These values test below the range, the first
  // index past the end, and one well beyond it.
  for (int position : {-1, 2, 7}) {
    LogCapture log;
    helper->SetCamera(position, 0.0f, Count());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CameraPositions has no viewpoint " + std::to_string(position)));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(cam().parent(), parent);
    EXPECT_EQ(cam().position(), p);
  }
}

}  // namespace
