#pragma once
// The editor's screen: the level drawn as plain boxes (a colour per kind of piece), a press on a
// piece selects and drags it, on its corner handle resizes it, on empty ground pans the view;
// the armed palette piece goes where the next press lands. The buttons of the editor scene call
// its operations. The document lives on the World (EditorState), so it outlives this scene.
#include <string>
#include <vector>

#include "editor/EditorPalette.h"
#include "editor/LevelDocument.h"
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
  // Arms a palette piece: the next press on the level places it there.
  void Arm(const std::string& kind);

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Drag { None, Move, Resize, Pan };
  bool WorldPoint(const Vector2& screen, Vector3& out) const;
  bool OverButtons(const Vector2& screen) const;
  void Rebuild();
  void Say(const std::string& line);

  std::vector<Handle<GameObject>> _shown;  // the boxes drawn for the pieces (this scene owns them)
  long _shownRevision = -1;
  std::optional<size_t> _selected;
  Drag _drag = Drag::None;
  Vector3 _grab{0.0f};       // world point of the press
  Vector3 _pieceStart{0.0f};  // the dragged piece's position (or size) at the press
  Vector3 _cameraStart{0.0f};
  Vector2 _pressScreen{0.0f};
};

// A palette button: its click arms its piece on the screen.
class PaletteButton : public Component {
 public:
  static void Reflect(TypeBuilder<PaletteButton>& t);
  std::string kind;                    // set per scene
  Handle<LevelEditorScreen> screen;    // set per scene
  void Arm();
};
