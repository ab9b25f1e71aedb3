// Finish points: handed out in order, round and round, one log line per call.
#include "FinishTestKit.h"
#include "squad/FinishController.h"

namespace {

class FinishPoints : public chartest::CharacterWorld {
 protected:
  // The root is inactive while the component and its points are added, so the controller becomes
  // active with its list already complete. An empty `at` gives a controller without points.
  FinishController* Controller(const std::vector<Vector3>& at) {
    GameObject* root = GameObject::Create("FinishController");
    root->SetActive(false);
    auto* controller = root->AddComponent<FinishController>();
    for (size_t i = 0; i < at.size(); ++i) {
      GameObject* point = GameObject::Create("Point" + std::to_string(i));
      point->transform().SetPosition(at[i]);
      controller->points.emplace_back(point);
    }
    root->SetActive(true);
    return controller;
  }
};

TEST_F(FinishPoints, ThreePointsComeOutInOrderRoundAndRoundWithOneLinePerCall) {
  Controller({{1, 2, 3}, {-4.5f, 0, 0.25f}, {10, -1, 0}});
  // Capturing starts after the controller is set up, so set-up lines stay out of the counts.
  LogCapture log;
  struct Call {
    Vector3 point;
    const char* line;
  } calls[] = {
      {{1, 2, 3}, "GetNext 0   (1.00, 2.00, 3.00)"},    {{-4.5f, 0, 0.25f}, "GetNext 1   (-4.50, 0.00, 0.25)"},
      {{10, -1, 0}, "GetNext 2   (10.00, -1.00, 0.00)"}, {{1, 2, 3}, "GetNext 0   (1.00, 2.00, 3.00)"},
      {{-4.5f, 0, 0.25f}, "GetNext 1   (-4.50, 0.00, 0.25)"},
  };
  for (const Call& call : calls) {
    // The count is taken before each call, and its growth by exactly one is asserted before back()
    // is read. The fourth call wraps from index 2 to 0.
    const size_t before = log.Lines().size();
    EXPECT_EQ(FinishController::GetPoint(), call.point);
    ASSERT_EQ(log.Lines().size(), before + 1) << call.line;
    EXPECT_EQ(log.Lines().back().level, LogLevel::Info);
    EXPECT_EQ(log.Lines().back().text, call.line);
  }
}

TEST_F(FinishPoints, OnePointIsHandedOutEveryTime) {
  Controller({{0, 1, 0}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FinishController::GetPoint(), Vector3(0, 1, 0));
}

// Asking for the word "points" ties the error to the empty list.
TEST_F(FinishPoints, AControllerWithoutPointsSaysSoAndGivesTheOrigin) {
  Controller({});
  LogCapture log;
  EXPECT_EQ(FinishController::GetPoint(), Vector3(0.0f));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "points"));
}

// Controller is not called here, so GetPoint has no instance to work with and must still return a
// value.
TEST_F(FinishPoints, ALevelWithoutAControllerGivesTheOriginAndOneErrorLine) {
  LogCapture log;
  EXPECT_EQ(FinishController::GetPoint(), Vector3(0.0f));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
