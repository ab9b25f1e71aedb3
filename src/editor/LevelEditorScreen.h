#pragma once
// The editor's screen: the level drawn as the game draws it (LevelPreview) with the selection's
// outline and corner handle over it; a press on a piece selects and drags it, on its corner
// handle resizes it, on empty ground pans the view; the armed palette piece goes where the next
// press lands. The buttons of the editor scene call its operations. The document lives on the
// World (EditorState), so it outlives this scene and a play-test.
#include <string>
#include <vector>

#include "editor/EditorPalette.h"
#include "editor/LevelDocument.h"
#include "editor/LevelPreview.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

// The editor's state on this World: the palette, the level being made and its name.
struct EditorState {
  std::unique_ptr<EditorPalette> palette;
  std::unique_ptr<LevelDocument> document;
  std::string name = "My level";
  std::string armed;  // the palette piece the next press places, or ""
  std::optional<Vector3> view;  // where the editor's camera stood when it last closed
};

class LevelEditorScreen : public Component {
 public:
  static void Reflect(TypeBuilder<LevelEditorScreen>& t);

  Handle<Camera> camera;   // set per scene: the view the level is drawn in
  Handle<Text> status;     // set per scene: one line of what is going on
  float toolbarUnits = 150;  // canvas units the top bar covers (presses there are the buttons')
  float paletteUnits = 200;  // and the palette strip at the bottom

  // The state the editor scenes share on this World; made (palette read) on first use.
  static EditorState& State();

  void Undo();
  void Redo();
  void DeleteSelected();
  void RotateSelected();
  void NextTheme();
  void ZoomIn();
  void ZoomOut();
  void Save();
  // Plays the level as it stands (back with one tap; a win proves and saves it).
  void PlayTest();
  // Saves a level that has pieces, then opens the list of the player's levels.
  void OpenLevels();
  // Arms a palette piece: the next press on the level places it there.
  void Arm(const std::string& kind);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Drag { None, Move, Resize, Pan };
  bool WorldPoint(const Vector2& screen, Vector3& out) const;
  bool OverButtons(const Vector2& screen) const;
  // Saves the level under its name; false (said on the status line) when the save is refused.
  bool SaveNow();
  void Rebuild();
  void DrawSelection();
  // Moves the camera by `factor` of its distance, keeping the world point under `screen` there.
  void ZoomAt(float factor, const Vector2& screen);
  // Two fingers: with a piece selected they move, resize and turn it, else they pan and zoom.
  void TwoFingers(const Vector2& a, const Vector2& b);
  void EndTwoFingers();
  // A press that began on a palette key and is released over the level places that piece there.
  void DragFromPalette(bool onLevel, const Vector3& at);
  void Say(const std::string& line);
  // What the status line says about the level: proven, or what a play-test would need.
  std::string LevelState() const;

  LevelPreview _preview;
  std::vector<Handle<GameObject>> _shown;  // the selection's outline and handle (this scene owns them)
  Vector3 _rootStart{0.0f};  // the dragged piece's shown root at the press
  long _shownRevision = -1;
  std::optional<size_t> _selected;
  Drag _drag = Drag::None;
  Vector3 _grab{0.0f};       // world point of the press
  Vector3 _pieceStart{0.0f};  // the dragged piece's position (or size) at the press
  Vector3 _cameraStart{0.0f};
  Vector2 _pressScreen{0.0f};
  std::string _paletteDrag;  // the kind of the palette key the held press began on, or ""
  struct Gesture {
    bool on = false;
    Vector2 a{0.0f}, b{0.0f};   // the fingers when it began
    Vector3 camera{0.0f};       // the camera then
    Vector3 mid{0.0f};          // the world point between the fingers then
    float scale = 1, turn = 0;  // what it does to the selected piece so far
    Vector3 move{0.0f};
  } _gesture;
};

// A palette button: its click arms its piece on the screen.
class PaletteButton : public Component {
 public:
  static void Reflect(TypeBuilder<PaletteButton>& t);
  std::string kind;                    // set per scene
  Handle<LevelEditorScreen> screen;    // set per scene
  void Arm();
};
