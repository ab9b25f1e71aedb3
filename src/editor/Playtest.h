#pragma once
// Playing the level being edited, and back. One tap opens the editor's level as a player's level
// (no campaign progress) and records what the player does, the way --record would; one tap, or
// the end screen's button, goes back to the editor, whose document and history live on the
// World. A won play-test stamps its recording as the level's proof and saves the level with it.
//
// The recording must win the level again when --level-file replays it in a fresh session, so the
// play-test starts the way a fresh session does: the clock rewound to one frame of
// kFirstStep, a new physics world, the random generator seeded as a run's default, and the
// recording opening with that first (idle) frame in which the level loads.
#include <string>

#include "engine/SceneManager.h"
#include "engine/input/InputScript.h"

struct PlaytestState {
  bool playing = false;       // a play-test scene is asked for or being played
  std::string sceneText;      // the text being played: what the proof is stamped with
  AsyncOperationPtr load;     // the level's load
  bool recording = false;     // frames are being recorded (until the win, or a press that leaves)
  InputScript script;         // what was recorded so far
  std::string proof;          // the stamped recording of the last won play-test, or ""
  std::string verdict;        // what the editor says when it comes back
  int stars = 0;              // of the last win
};

namespace Playtest {

// The seed a headless run and a proof's replay start from.
constexpr uint32_t kSeed = 1;
// The frame in which a fresh session's level loads.
constexpr float kFirstStep = 1.0f / 60.0f;

PlaytestState& State();

// Opens the level text as a play-test at the end of this frame; false with `why` when it cannot
// be played (a missing squad or helicopter, a level file that does not read, a failed write).
// `name` is the level's name: a win saves the level under it with its proof.
bool Begin(const std::string& sceneText, const std::string& name, std::string& why);
// Plays the same level again from its start, with a fresh recording.
void Restart();
// Leaves the play-test for the editor (at the end of this frame).
void BackToEditor();

// Whether the frame about to run belongs to the recording (the program then hands it to Record).
bool Recording();
// Adds the frame about to run, its place named as --record names it, its position in pixels of
// a screen of `screen`.
void Record(const InputFrame& frame, const Vector2& screen);

// Whether `proof` is a won recording of exactly `sceneText`.
bool Proves(const std::string& proof, const std::string& sceneText);

}  // namespace Playtest

// The play-test's own overlay (assets/editor/playtest.json): its button goes back to the editor.
#include "engine/ComponentRegistry.h"
class PlaytestControls : public Component {
 public:
  static void Reflect(TypeBuilder<PlaytestControls>& t);
  void BackToEditor();
};
