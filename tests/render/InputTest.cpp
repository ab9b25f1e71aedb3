// Input scripts and the primary pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputScript.h"
#include "engine/input/PointerTracker.h"
#include "engine/input/RandomStrokes.h"

namespace {

// Blank lines and comments give no frame and a repeat is unrolled, so this script holds 3 + 1 + 1
// = 5 frames: 0 to 2 from the repeated line, 3 and 4 from the two held ones.
TEST(InputScript, ParsesFramesRepeatsStepsAndTheScreen) {
  std::string error;
  auto s = InputScript::Parse(
      "# a tap and a drag\n"
      "screen 640 360\n"
      "3x 0 10 20\n"
      "1 15.5 20 0.02   # held, with its own step\n"
      "\n"
      "1 30 40\n",
      "test", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->frames.size(), 5u);
  EXPECT_FALSE(s->frames[2].held);
  EXPECT_TRUE(s->frames[3].held);
  EXPECT_FLOAT_EQ(s->frames[3].position.x, 15.5f);
  EXPECT_FLOAT_EQ(s->frames[3].deltaTime, 0.02f);
  // Frame 4 names no step, and a negative deltaTime says so; its sign has to be looked at before
  // it is used as a time.
  EXPECT_LT(s->frames[4].deltaTime, 0.0f);
  // Positions follow the screen they are replayed on; after the end the pointer is up.
  InputFrame f = s->FrameAt(4, {1280, 720});
  EXPECT_EQ(f.position, Vector2(60, 80));
  // Index 99 is far past the end. The last frame was held, so the release comes from FrameAt
  // itself, while the position stays where that frame left it.
  InputFrame after = s->FrameAt(99, {1280, 720});
  EXPECT_FALSE(after.held);
  EXPECT_EQ(after.position, Vector2(60, 80));
}

TEST(InputScript, TheBackKeyIsAWordAtTheEndOfAFrameThatOlderScriptsLeaveOut) {
  std::string error;
  auto s = InputScript::Parse(
      "0 10 20\n"
      "0 10 20 back\n"
      "1 15 20 0.02 back\n"
      "2x 0 10 20 back   # pressed in each of the two frames\n",
      "test", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->frames.size(), 5u);
  // One entry per unrolled frame: the 2x line supplies the last two.
  const bool backs[] = {false, true, true, true, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s->frames[i].back, backs[i]) << i;
  EXPECT_TRUE(s->frames[2].held);
  EXPECT_FLOAT_EQ(s->frames[2].deltaTime, 0.02f);
  // Frame 4 has the key down, so a lookup past the end must clear it and not hand back a plain
  // copy of the last frame.
  EXPECT_FALSE(s->FrameAt(9, {0, 0}).back) << "a script ending on the key does not hold it down";

  // The word counts only after a whole frame, and only once.
  for (const char* bad : {"back\n", "0 10 back\n", "0 10 20 back back\n", "0 10 20 0.02 back 7\n", "0 10 20 Back\n"}) {
    // The capital in "Back" is refused too: the word is matched by case.
    EXPECT_FALSE(InputScript::Parse(bad, "s.txt", error)) << bad;
    EXPECT_NE(error.find("s.txt:1:"), std::string::npos) << bad << " -> " << error;
  }
}

TEST(InputScript, AFrameNamesTheWorldPointOrTheElementItPressedAndAnOffsetMovesEveryPress) {
  std::string error;
  auto s = InputScript::Parse(
      "screen 1280 720\n"
      "offset 8 -4.5\n"
      "1 682 447 0.0166666675 world 0.4943 -0.5011 -1.01\n"
      "2x 1 682 447 world -3 1.9 -1.01 back\n"
      "0 1210 680 ui Screens/LevelUI/Pause%20Button[1] 0.25 1\n"
      "0 5 5\n",
      "test", error);
  ASSERT_TRUE(s) << error;
  // The offset belongs to the script and is not tied to a frame; FrameAt applies it, which is why
  // the replay test below can set it after parsing.
  EXPECT_EQ(s->offset, Vector2(8, -4.5f));
  ASSERT_EQ(s->frames.size(), 5u);
  const PressPlace& dig = s->frames[0].place;
  EXPECT_EQ(dig.kind, PressPlace::Kind::World);
  EXPECT_EQ(dig.world, Vector3(0.4943f, -0.5011f, -1.01f));
  EXPECT_FLOAT_EQ(s->frames[0].deltaTime, 0.0166666675f);
  // Frames 1 and 2 both come from the 2x line, so the second copy has to carry the place, the back
  // key and the missing step as well.
  EXPECT_EQ(s->frames[2].place.world, Vector3(-3, 1.9f, -1.01f));
  EXPECT_TRUE(s->frames[2].back);
  EXPECT_LT(s->frames[2].deltaTime, 0.0f);
  const PressPlace& button = s->frames[3].place;
  EXPECT_EQ(button.kind, PressPlace::Kind::Element);
  // Spaces separate the fields of a line, so a space inside a path is written %20 to keep the path
  // one word, and the parser leaves it that way.
  EXPECT_EQ(button.element, "Screens/LevelUI/Pause%20Button[1]");
  EXPECT_EQ(button.onElement, Vector2(0.25f, 1));
  // A line that names no place gets Kind::Screen: its pixel is all there is to go by.
  EXPECT_EQ(s->frames[4].place.kind, PressPlace::Kind::Screen);
}

// A placer that shows every world point 100 px right of its x, y and knows one element.
class FakePlacer : public PressPlacer {
 public:
  // An empty result means the point cannot be shown, and FrameAt then falls back to the scaled
  // pixel. Otherwise (50, 60, -1) shows at (150, 60), well away from the (10, 20) the script
  // records.
  std::optional<Vector2> ScreenPointOf(const Vector3& w) const override {
    if (w.z > 0) return std::nullopt;  // behind the camera
    return Vector2(w.x + 100, w.y);
  }
  // `on` is a fraction of the element, here 40 x 20 px starting at (1000, 600), so 0.5 0.5 gives
  // (1020, 610).
  std::optional<Vector2> ScreenPointOn(const std::string& path, const Vector2& on) const override {
    if (path != "Canvas/Pause") return std::nullopt;
    return Vector2(1000, 600) + on * Vector2(40, 20);
  }
  // The interface asks for it; the tests here check nothing about its result.
  PressPlace PlaceUnder(const Vector2&) const override { return {}; }
};

TEST(InputScript, AReplayPressesWhereThePlaceShowsNowAndTheRecordedPixelWhereItShowsThere) {
  std::string error;
  auto s = InputScript::Parse(
      "screen 640 360\n"
      "1 10 20 world 50 60 -1\n"         // shown at 150, 60
      "1 150.3 60 world 50.3 59.8 -1\n"  // shown within half a pixel of the recorded pixel
      "1 10 20 world 50 60 1\n"          // behind the camera: the scaled pixel
      "1 10 20 ui Canvas/Pause 0.5 0.5\n"
      "1 10 20 ui Canvas/Gone 0.5 0.5\n"
      "0 10 20\n",
      "test", error);
  ASSERT_TRUE(s) << error;
  FakePlacer placer;
  const Vector2 screen(640, 360);
  EXPECT_EQ(s->FrameAt(0, screen, &placer).position, Vector2(150, 60));
  // The placer answers (150.3, 59.8), 0.2 px from the recorded (150.3, 60). Below half a pixel the
  // recorded position wins, so an unchanged scene replays without the rounding of a trip through
  // world space.
  EXPECT_EQ(s->FrameAt(1, screen, &placer).position, s->FrameAt(1, screen).position) << "exactly the recorded pixel";
  EXPECT_NEAR(s->FrameAt(1, screen).position.x, 150.3f, 1e-4f);
  // The placer gives no point for z = 1, and on a screen of the recorded size the pixel stays as
  // written.
  EXPECT_EQ(s->FrameAt(2, screen, &placer).position, Vector2(10, 20));
  EXPECT_EQ(s->FrameAt(3, screen, &placer).position, Vector2(1020, 610));
  EXPECT_EQ(s->FrameAt(4, screen, &placer).position, Vector2(10, 20)) << "an element not up: the pixel";
  // On another screen the pixel scales; without a placer places are not looked at.
  EXPECT_EQ(s->FrameAt(2, {1280, 720}, &placer).position, Vector2(20, 40));
  EXPECT_EQ(s->FrameAt(0, {1280, 720}).position, Vector2(20, 40));

  // The offset moves the placed point, whichever way it was placed.
  s->offset = {8, -8};
  EXPECT_EQ(s->FrameAt(0, screen, &placer).position, Vector2(158, 52));
  // The half-pixel comparison must leave the offset out. Counted as distance, the 8 px shift would
  // make the placer's point win, and y would be 51.8 where the recorded pixel gives 52.
  EXPECT_EQ(s->FrameAt(1, screen, &placer).position, s->FrameAt(1, screen).position);
  EXPECT_NEAR(s->FrameAt(1, screen).position.x, 158.3f, 1e-4f);
  // Frame 5 has no place and is not held, yet it moves as well: (10, 20) becomes (18, 12).
  EXPECT_EQ(s->FrameAt(5, screen, &placer).position, Vector2(18, 12));

  // After the end the pointer is up over the last frame's place.
  auto ending = InputScript::Parse("1 10 20 world 50 60 -1\n", "test", error);
  ASSERT_TRUE(ending) << error;
  // Index 7 is past the single frame. The press is dropped but the place is still looked up, so
  // the pointer rests at (150, 60) and not at the recorded (10, 20).
  InputFrame after = ending->FrameAt(7, screen, &placer);
  EXPECT_FALSE(after.held);
  EXPECT_EQ(after.position, Vector2(150, 60));
}

TEST(InputScript, RefusesMalformedLinesNamingTheFileAndLine) {
  // The fragment need only occur somewhere in the message, so a row pins the wording that matters
  // and leaves the rest free.
  struct Case {
    std::string text;
    const char* fragment;
  };
  const Case cases[] = {
      {"2 10 10\n", "s.txt:1: held must be 0 or 1"},
      {"1 10\n", "s.txt:1: expected 'HELD X Y [STEP]'"},
      {"1 10 abc\n", "bad position"},
      {"1 10 10 0\n", "frame step must be"},
      {"1 10 10 nan\n", "frame step must be"},
      {"1 inf 10\n", "bad position"},
      {"0x 1 10 10\n", "bad repeat count"},
      {"99999999x 1 10 10\n", "bad repeat count"},
      {"1 1 1\nscreen 10 10\n", "s.txt:2: 'screen' must come before"},
      {"screen 0 10\n", "positive numbers"},
      {"screen 0.5 10\n", "positive numbers from 1 to 1000000"},
      {"screen 1e38 10\n", "positive numbers from 1 to 1000000"},
      {"screen 1e38 10\n0 3.4e38 -3.4e38\n", "s.txt:1:"},  // once scaled, no longer finite
      {"0 10 -1000001\n", "within 1000000 pixels"},
      // Repeats add up: a short file cannot ask for more frames than a script may hold.
      {"9999999x 1 10 10\n", "longer than 1000000 frames"},
      {"600000x 1 10 10\n600000x 0 10 10\n", "s.txt:2: the script is longer than 1000000 frames"},
      // What is echoed stays one line, and short.
      {"1 10 1\x1b[2J\n", "bad position in '1 10 1\\x1b[2J'"},
      {"1\r 10\n", "expected 'HELD X Y [STEP]', got '1\\r 10'"},
      {"1 1 " + std::string(100, '\x01') + "\n", "bad position in '1 1 \\x01"},
      // Places and the offset.
      {"1 1 1 world 1 2\n", "s.txt:1: expected 'world X Y Z' with three numbers"},
      {"1 1 1 world 1 2 3 4\n", "expected 'world X Y Z'"},
      {"1 1 1 world 1 nan 3\n", "expected 'world X Y Z'"},
      {"1 1 1 world 1 2e7 3\n", "within 1000000 units of the origin"},
      {"1 1 1 0.02 ui Canvas/Pause 0.5\n", "expected 'ui PATH U V'"},
      {"1 1 1 ui Canvas/Pause 1.5 0\n", "from 0 to 1 across and up, got '1 1 1 ui Canvas/Pause 1.5 0'"},
      {"1 1 1 ui " + std::string(1001, 'a') + " 0 0\n", "longer than 1000 characters"},
      {"1 1 1 ui\n", "expected 'ui PATH U V'"},
      {"1 1 world 1 2 3\n", "expected 'HELD X Y [STEP]'"},
      {"1 1 1 0.02 junk world 1 2 3\n", "expected 'HELD X Y [STEP]'"},
      {"1 1 1 world 1 2 3 world 1 2 3\n", "expected 'world X Y Z'"},
      {"1 1 1\noffset 2 2\n", "s.txt:2: 'offset' must come before the first frame"},
      {"offset 2\n", "expected 'offset X Y' in pixels"},
      {"offset 2 -2e6\n", "within 1000000 pixels"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Escaping makes text longer: the row with 100 control bytes would take 400 characters at four
    // for each byte, so the echo has to be cut after escaping to stay below 200.
    EXPECT_LT(error.size(), 200u) << error;
  }
  std::string error;
  // One word of 100001 characters that is no number, then a line of 200000 digits with too few
  // fields: two different refusals, and neither may echo its input whole.
  EXPECT_FALSE(InputScript::Parse("1 1 " + std::string(100000, '7') + "x\n", "s.txt", error));
  EXPECT_LT(error.size(), 200u) << error;
  EXPECT_FALSE(InputScript::Parse(std::string(200000, '1') + "\n", "s.txt", error));
  EXPECT_LT(error.size(), 200u);
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
  // A folder or a device is refused before it is read (a FIFO would block).
  for (const char* path : {"/tmp", "/dev/zero"}) {
    // /dev/zero has no end, so reading it whole before looking at its kind would never finish.
    EXPECT_FALSE(InputScript::Load(path, error)) << path;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
}

TEST(InputScript, SavedScriptsReadBackExactly) {
  InputScript s;
  s.screenSize = {1280, 720};
  // The fields change with different periods, so they meet in many combinations: the back key
  // falls on frame 3 with no place, on 36 with a world point and on 47 with an element, which
  // tries the word after each form of line.
  for (int i = 0; i < 50; ++i) {
    InputFrame f;
    f.held = i >= 10 && i < 30;
    // i / 3 divides whole numbers: x is 100 for frames 0 to 2, then 100.1 for 3 to 5. Still and
    // moving frames both occur, with fractions a float cannot hold exactly.
    f.position = {100.0f + i / 3 * 0.1f, 200.123456f};
    f.deltaTime = i % 7 == 0 ? 0.0166667f : 1.0f / 61.0f;
    f.back = i % 11 == 3;
    if (i % 5 == 1) f.place = {PressPlace::Kind::World, {0.4943f, -1.0f / 3.0f, -1.01f}, "", {}};
    if (i % 5 == 2) f.place = {PressPlace::Kind::Element, {}, "Screens/Win%20Screen/Next[2]", {0.0001f, 1}};
    s.frames.push_back(f);
  }
  s.offset = {-8, 0.5f};
  auto path = std::filesystem::temp_directory_path() / "holeway-input-roundtrip.txt";
  std::string error;
  ASSERT_TRUE(s.Save(path.string(), error)) << error;
  auto back = InputScript::Load(path.string(), error);
  ASSERT_TRUE(back) << error;
  // Asserted, not just expected, because the loop below indexes both lists by this count.
  ASSERT_EQ(back->frames.size(), s.frames.size());
  EXPECT_EQ(back->screenSize, s.screenSize);
  EXPECT_EQ(back->offset, s.offset);
  for (size_t i = 0; i < s.frames.size(); ++i) {
    EXPECT_EQ(back->frames[i].place, s.frames[i].place) << i;
    EXPECT_EQ(back->frames[i].held, s.frames[i].held) << i;
    EXPECT_EQ(back->frames[i].position, s.frames[i].position) << i;
    // Plain equality on a float: the file has to carry enough digits to give the same value back,
    // not merely a near one.
    EXPECT_EQ(back->frames[i].deltaTime, s.frames[i].deltaTime) << i;
    EXPECT_EQ(back->frames[i].back, s.frames[i].back) << i;
  }
  std::filesystem::remove(path);
}

TEST(InputScript, TheWriterKeepsEveryFrameOnDiskAsItGoes) {
  auto path = (std::filesystem::temp_directory_path() / "holeway-input-writer.txt").string();
  InputScriptWriter writer;
  std::string error;
  // The screen size goes in at Open, since a 'screen' line is refused once a frame has been read.
  ASSERT_TRUE(writer.Open(path, {800, 600}, error)) << error;
  for (int i = 0; i < 5; ++i) {
    InputFrame f;
    f.held = i % 2 == 0;
    f.position = {10.25f * i, 7.0f};
    f.deltaTime = 1.0f / 60.0f;
    // Frames 0, 2 and 4 get a world point; 1 and 3 keep the default place, which has to read back
    // as such.
    if (f.held) f.place = {PressPlace::Kind::World, {0.25f * i, 1.5f, -1.01f}, "", {}};
    ASSERT_TRUE(writer.Append(f, error)) << error;
    // Readable after every frame, before the writer is closed.
    auto now = InputScript::Load(path, error);
    ASSERT_TRUE(now) << error;
    // A frame still sitting in the writer's buffer would leave this count one short, so Append has
    // to push it out before returning.
    ASSERT_EQ(now->frames.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(now->screenSize, Vector2(800, 600));
    EXPECT_EQ(now->frames.back().position, f.position);
    EXPECT_EQ(now->frames.back().deltaTime, f.deltaTime);
    EXPECT_EQ(now->frames.back().place, f.place);
  }
  // Close reports failure too; a caller who needs the script complete has to look at its result.
  EXPECT_TRUE(writer.Close(error)) << error;
  std::filesystem::remove(path);

  // A full disk is told at once.
  InputScriptWriter full;
  // /dev/full can be opened on Linux but refuses what is written to it. Open can notice only by
  // writing and flushing its first line at once.
  EXPECT_FALSE(full.Open("/dev/full", {800, 600}, error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  // After a failed Open the writer stays unusable, and Append says so instead of dropping the
  // frame silently.
  EXPECT_FALSE(full.Append(InputFrame{}, error));
}

TEST(RandomStrokes, PressAndReleaseOnScreenTheSameWayForOneSeed) {
  RandomStrokes a(42), b(42), other(43);
  const Vector2 screen(1280, 720);
  int held = 0, presses = 0, differ = 0;
  bool was = false;
  for (int i = 0; i < 5000; ++i) {
    // The three generators advance in step, one call a frame, so `a` and `b` can be compared frame
    // by frame.
    InputFrame fa = a.Next(screen), fb = b.Next(screen), fo = other.Next(screen);
    ASSERT_EQ(fa.held, fb.held) << i;
    ASSERT_EQ(fa.position, fb.position) << i;
    EXPECT_TRUE(fa.position.x >= 0 && fa.position.x <= 1280 && fa.position.y >= 0 && fa.position.y <= 720) << i;
    held += fa.held;
    // Counts rising edges: a stroke held for 30 frames adds 30 to `held` but 1 here.
    presses += fa.held && !was;
    was = fa.held;
    differ += fa.position != fo.position;
  }
  // Strokes and pauses alternate: held a good part of the time, many separate presses.
  EXPECT_GT(held, 2000);
  // Between 2000 and 4500 of 5000 frames is 40% to 90% of the time. The bounds are loose because
  // the exact count hangs on the seed.
  EXPECT_LT(held, 4500);
  EXPECT_GT(presses, 40);
  // A few equal positions between seeds 42 and 43 are allowed; four frames in five must differ.
  EXPECT_GT(differ, 4000);
}

TEST(Pointer, EdgesAreSeenOnceAndTheFirstFingerIsThePrimaryPointer) {
  PointerState state;
  // One call stands for one frame. ApplyPointer compares the new held with the one left in
  // `state`, so an edge lasts until the next call and skipping a frame would stretch it.
  ApplyPointer(state, true, {1, 2});
  EXPECT_TRUE(state.pressedThisFrame);
  ApplyPointer(state, true, {3, 4});
  EXPECT_FALSE(state.pressedThisFrame);
  ApplyPointer(state, false, {3, 4});
  EXPECT_TRUE(state.releasedThisFrame);
  ApplyPointer(state, false, {3, 4});
  EXPECT_FALSE(state.releasedThisFrame);

  PrimaryPointer p;
  p.FingerDown(7, {10, 10});
  p.FingerDown(8, {50, 50});  // a second finger does not take over
  p.FingerMove(8, {60, 60});
  p.FingerMove(7, {12, 11});
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.position(), Vector2(12, 11));
  // Both fingers are kept for gestures, first landed first; the primary pointer is unchanged.
  EXPECT_EQ(p.fingers(), (std::vector<Vector2>{{12, 11}, {60, 60}}));
  p.FingerUp(7, {12, 11});
  p.FingerDown(7, {20, 20});  // the first finger lifts and lands again: it is second now
  // Landing order and primary pointer part ways here: finger 7 goes to the back of the list, yet
  // it is the primary pointer again.
  EXPECT_EQ(p.fingers(), (std::vector<Vector2>{{60, 60}, {20, 20}}));
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.position(), Vector2(20, 20)) << "the finger still down never took over; the one that landed again did";
  p.FingerUp(7, {20, 20});
  p.FingerUp(8, {60, 60});
  EXPECT_TRUE(p.fingers().empty());
  EXPECT_FALSE(p.held());
  p.FingerDown(7, {10, 10});
  p.FingerDown(8, {50, 50});
  p.FingerMove(7, {12, 11});
  p.MouseButton(false, {0, 0});  // the mouse waits while a finger is down
  EXPECT_TRUE(p.held());
  p.FingerUp(8, {60, 60});
  EXPECT_TRUE(p.held());
  // The lift carries a position of its own, (13, 11), and that one is kept, not the (12, 11) of
  // the last move.
  p.FingerUp(7, {13, 11});
  EXPECT_FALSE(p.held());
  EXPECT_EQ(p.position(), Vector2(13, 11));

  // Throws away a tap the finger events above may have left, so the checks below see only the
  // mouse's.
  p.TakeQuickTap();
  p.MouseButton(true, {5, 5});
  p.MouseButton(false, {5, 5});  // down and up between two frames
  EXPECT_FALSE(p.held());
  EXPECT_TRUE(p.TakeQuickTap());  // the frame still sees it held once
  // Taking the tap clears it. Asked twice in one frame, the second caller would miss it.
  EXPECT_FALSE(p.TakeQuickTap());
  p.MouseButton(true, {5, 5});
  // No button-up follows when the focus is lost, so without Cancel the pointer would stay held.
  p.Cancel();  // focus lost
  EXPECT_FALSE(p.held());
}

}  // namespace
