// Pointer input republished: touch, release and drag events, swipes classified by the dominant
// axis of the world-space movement on the camera's near plane (no minimum distance, ties none),
// and the first instance made being Instance.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/InputSystem.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

using Direction = InputSystem::SwipeDirection;

// Drives one InputSystem through its pointer handlers and compares what its events deliver. The
// constructor builds a scene, a camera and a receiver, then connects handlers that append names to
// `heard` in the order the events come and pixel movements to `drags`. Tests either send a press
// and release through PressAndRelease, call a handler directly, or write the two touch points and
// call Swipe. Anything recorded stays until a test clears it, so a test with several steps clears
// `heard` between them.
class Input : public ::testing::Test {
 protected:
  Input() {
    world.SetActiveScene(&world.CreateScene("Level"));
    world.screenSize = {1280.0f, 720.0f};
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({2.0f, 1.0f, -10.0f});
    input = GameObject::Create("Receiver")->AddComponent<InputSystem>();
    input->_mainCamera = camera;
    listening.Add(input->OnTouch.Connect([this] { heard.push_back("touch"); }));
    listening.Add(input->OnRelease.Connect([this] { heard.push_back("release"); }));
    listening.Add(input->OnSwipe.Connect([this](Direction d) { heard.push_back("swipe " + Name(d)); }));
    listening.Add(input->OnDragAction.Connect([this](Vector2 delta) { drags.push_back(delta); }));
  }
  static std::string Name(Direction d) {
    switch (d) {
      case Direction::Up: return "up";
      case Direction::Down: return "down";
      case Direction::Right: return "right";
      case Direction::Left: return "left";
    }
    // Reached only by a value outside the four directions, and gives the function a result on that
    // path too.
    return "?";
  }
  // A press at `from` and a release at `to` (screen pixels), as the event system delivers them.
  void PressAndRelease(const Vector2& from, const Vector2& to) {
    PointerEventData data;
    // The engine's pointer has to be moved before each handler call, because the handler reads it
    // during the call.
    world.pointer.position = from;
    data.position = from + Vector2(40.0f, 40.0f);  // the event's own position is not the one used
    input->OnPointerDown(data);
    world.pointer.position = to;
    data.position = to + Vector2(40.0f, 40.0f);
    input->OnPointerUp(data);
  }

  // Declared first and so destroyed last: the connections end and the records go while the world
  // and its objects still exist.
  World world;
  Camera* camera = nullptr;
  InputSystem* input = nullptr;
  std::vector<std::string> heard;
  std::vector<Vector2> drags;
  Connections listening;  // the fixture's handlers, ended with it
};

// Writes the two points directly and skips the camera, so the world-space movements are exact and
// true ties can be tested.
TEST_F(Input, APressAndReleaseClassifiesItsWorldMovementByTheDominantAxis) {
  struct Case {
    const char* what;
    Vector3 start, end;
    std::optional<Direction> swipe;
  };
  for (const Case& c : {
           // Only the difference of the points may count. From (1, 1) to (-2, 2) the movement is
           // (-3, 1), a swipe left, while the end point taken alone would be a tie.
           Case{"3 right and 1 down", {0, 0, 0}, {3, -1, 0}, Direction::Right},
           Case{"3 left and 1 up", {1, 1, 0}, {-2, 2, 0}, Direction::Left},
           Case{"1 right and 3 up", {0, 0, 0}, {1, 3, 0}, Direction::Up},
           Case{"1 left and 3 down", {0, 0, 0}, {-1, -3, 0}, Direction::Down},
           Case{"a hair's breadth right", {0, 0, 0}, {0.001f, 0, 0}, Direction::Right},
           Case{"depth does not count", {0, 0, 0}, {0.5f, 0.1f, -40}, Direction::Right},
           Case{"no movement", {4, 4, 4}, {4, 4, 4}, std::nullopt},
           Case{"exactly as far right as up", {0, 0, 0}, {2, 2, 0}, std::nullopt},
           Case{"exactly as far left as down", {1, 1, 0}, {-1, -1, 0}, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    heard.clear();
    input->_startTouchPosition = c.start;
    input->_endTouchPosition = c.end;
    input->Swipe();
    std::vector<std::string> expected;
    // The expected list has one entry or none, so the comparison also fails on a second swipe
    // event.
    if (c.swipe) expected.push_back("swipe " + Name(*c.swipe));
    EXPECT_EQ(heard, expected);
  }
}

TEST_F(Input, PointsAreTheEnginePointerOnTheCameraNearPlaneAndEventsComeInOrder) {
  // 400 pixels right and 100 down, so the horizontal part decides.
  PressAndRelease({300, 400}, {700, 300});
  EXPECT_EQ(heard, (std::vector<std::string>{"touch", "release", "swipe right"}));
  EXPECT_NEAR(input->_startTouchPosition.z, -10.0f + camera->nearClipPlane, 1e-4f) << "on the near plane";
  // The third component is the distance in front of the camera, so this gives the point on the
  // near plane under pixel (300, 400).
  const Vector3 expectedStart = camera->ScreenToWorldPoint({300, 400, camera->nearClipPlane});
  EXPECT_NEAR(Math::Distance(input->_startTouchPosition, expectedStart), 0.0f, 1e-5f)
      << "from the engine's pointer, not the event's position";

  heard.clear();
  // 40 pixels left and 400 up: screen y grows upwards, so this is a swipe up.
  PressAndRelease({640, 100}, {600, 500});
  EXPECT_EQ(heard, (std::vector<std::string>{"touch", "release", "swipe up"}));
}

TEST_F(Input, ATapWithoutMovementTouchesAndReleasesWithoutASwipe) {
  PressAndRelease({500, 500}, {500, 500});
  EXPECT_EQ(heard, (std::vector<std::string>{"touch", "release"}));
}

// Each call raises one event with that call's own delta; nothing is summed up between calls.
TEST_F(Input, ADragPassesOnTheEventsMovementInPixels) {
  PointerEventData data;
  data.delta = {12.0f, -3.0f};
  input->OnDrag(data);
  data.delta = {0.0f, 5.0f};
  input->OnDrag(data);
  EXPECT_EQ(drags, (std::vector<Vector2>{{12.0f, -3.0f}, {0.0f, 5.0f}}));
  EXPECT_TRUE(heard.empty()) << "a drag is neither a touch nor a swipe";
}

TEST_F(Input, TheFirstMadeIsInstanceADuplicateStillWorksAndALaterOneTakesOverOnceItIsGone) {
  ASSERT_EQ(InputSystem::Instance(), input);
  auto* second = GameObject::Create("Second")->AddComponent<InputSystem>();
  EXPECT_EQ(InputSystem::Instance(), input);
  int touches = 0;
  Connection onSecondOnTouch = second->OnTouch.Connect([&] { ++touches; });
  PointerEventData data;
  second->OnPointerDown(data);
  EXPECT_EQ(touches, 1) << "the duplicate keeps working";
  world.Destroy(input->gameObject());
  // Destroy is completed by the frame, so the frame has to run before the instance is read again.
  world.Frame(0.02f);
  // The second receiver is still alive, yet it is not promoted: the place stays empty until
  // another one is made.
  EXPECT_EQ(InputSystem::Instance(), nullptr);
  auto* third = GameObject::Create("Third")->AddComponent<InputSystem>();
  EXPECT_EQ(InputSystem::Instance(), third);
}

TEST_F(Input, WithoutACameraThePointsStayAndTheEventsStillCome) {
  input->_mainCamera = nullptr;
  // A recognisable value: a press that wrote the start point without a camera would change it.
  input->_startTouchPosition = {1, 1, 1};
  PressAndRelease({0, 0}, {900, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"touch", "release"}));
  EXPECT_EQ(input->_startTouchPosition, Vector3(1, 1, 1));
}

}  // namespace
