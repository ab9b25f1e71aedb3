#pragma once
// A level being edited: the scene file the campaign uses (its root objects: the frame's managers,
// camera rig and overlay, then the pieces placed), the edits that change it and their history.
// Every edit snaps to the palette's grid and can be undone to the exact text before it.
#include <optional>
#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditorPalette.h"

// A placed piece as the editor shows it.
struct PlacedPiece {
  size_t index = 0;                      // among the level's root objects
  const PieceTemplate* kind = nullptr;   // the palette's (outlives the document)
  double x = 0, y = 0;                   // the root's position
  double width = 1, height = 1;          // its size (for every piece; only some resize)
  double rotation = 0;                   // degrees about the view axis
};

class LevelDocument {
 public:
  // The area pieces may stand in: the frame's touch catcher covers it, so every piece can be dug to.
  static constexpr double kMinX = -60, kMaxX = 150, kMinY = -50, kMaxY = 40;
  static constexpr double kMaxSize = 60;
  static constexpr double kRotationStep = 15;

  // A blank level: the frame alone, in the first theme. `palette` must outlive the document.
  explicit LevelDocument(const EditorPalette& palette);

  // Takes a level's scene text (limits of every scene file; one-line `error`); the history is cleared.
  bool FromText(const std::string& text, const std::string& source, std::string& error);
  // The scene file's text: what is saved, played and compared.
  std::string Text() const;
  const OrderedJson& roots() const { return _roots; }

  std::vector<PlacedPiece> Pieces() const;
  std::optional<PlacedPiece> PieceAt(size_t index) const;
  // The topmost piece whose box holds the point, if any.
  std::optional<size_t> PieceUnder(double x, double y) const;
  std::string theme() const;

  // The edits. Each returns false (and changes nothing) when it does not apply, with `why`.
  std::optional<size_t> Place(const std::string& kind, double x, double y, std::string& why);
  bool Move(size_t index, double x, double y, std::string& why);
  bool Resize(size_t index, double width, double height, std::string& why);
  bool Rotate(size_t index, double degrees, std::string& why);
  bool Delete(size_t index, std::string& why);
  bool SetTheme(const std::string& name, std::string& why);

  bool Undo();
  bool Redo();
  bool canUndo() const { return _history.canUndo(); }
  bool canRedo() const { return _history.canRedo(); }
  // Counts every change of the text (edits, undos, redos, loads).
  long revision() const { return _revision; }
  // What a play-test needs that the level lacks ("" when it has it all).
  std::string MissingForPlay() const;

  double Snap(double v) const;

 private:
  bool IsPiece(size_t index, std::string& why) const;
  void Commit(LevelEdit edit);
  // The rig's change that keeps the camera with the squad piece (none without a rig or a change);
  // without a squad the rig follows nobody, so the file still reads.
  std::optional<RootChange> FollowSquad(const OrderedJson* squad) const;
  std::string FreeScope(const std::string& base) const;

  const EditorPalette& _palette;  // not owned
  OrderedJson _roots = OrderedJson::array();
  EditHistory _history;
  long _revision = 0;
};

// A scene object coloured as the theme wants: the sky, the game controller's level type and the
// faces and walls of ground blocks, in it and below it.
void ApplyTheme(OrderedJson& object, const LevelTheme& theme);
