#pragma once
// The pieces a level can be built from, the level frame every level starts with and the five
// themes, read from assets/editor/palette.json (written by scripts/make-editor-palette from the
// campaign's own builders, so an edited level holds the campaign's kind of objects).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using OrderedJson = nlohmann::ordered_json;

// One kind of piece: the object a placement copies, and how a placed one is told and sized.
struct PieceTemplate {
  std::string kind;     // "block", "squad", ...
  std::string label;    // as the palette shows it
  OrderedJson match;    // {"prefab": P} | {"component": C} | {"name": N} (a name prefix)
  std::string resize;   // "scale" (the root's scale), "box" (its box collider), "" (fixed size)
  bool unique = false;  // at most one in a level (the squad, the helicopter)
  bool keepIds = false; // its ids are the level's own (the camera follows "Player1")
  OrderedJson object;   // the template, standing at the origin
  double width = 1.0, height = 1.0;  // its size where it resizes
};

struct LevelTheme {
  std::string name;
  OrderedJson sky;     // [top, bottom] colours
  OrderedJson ground;  // [face, wall, strip, strip wall] colours
};

class EditorPalette {
 public:
  // Reads the palette file; false with one line naming the file and what was wrong.
  bool Load(const std::string& path, std::string& error);
  // Reads palette text (`source` names it in the error line).
  bool LoadText(const std::string& text, const std::string& source, std::string& error);

  const std::vector<PieceTemplate>& pieces() const { return _pieces; }
  const PieceTemplate* Find(const std::string& kind) const;
  const std::vector<LevelTheme>& themes() const { return _themes; }
  const LevelTheme* Theme(const std::string& name) const;
  // The frame's root objects (managers, camera rig, overlay).
  const OrderedJson& frame() const { return _frame; }
  // The snapping step, in world units.
  double grid() const { return _grid; }
  // The kind of piece a root object of a level is, or null when it is none (part of the frame).
  const PieceTemplate* KindOf(const OrderedJson& object) const;

 private:
  std::vector<PieceTemplate> _pieces;
  std::vector<LevelTheme> _themes;
  OrderedJson _frame = OrderedJson::array();
  double _grid = 0.5;
};
