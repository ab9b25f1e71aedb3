#pragma once
// The level as the game draws it, for the editor's view: each placed piece is read the way the
// scene reader reads a level and then stripped to what draws (meshes, primitive shapes, the
// ground's own faces and walls), so nothing in it runs, falls, digs or collides. A piece the game
// draws nothing of (a camera zone) shows as a see-through box of its kind's colour instead.
#include <string>
#include <vector>

#include "editor/LevelDocument.h"
#include "engine/Math.h"
#include "engine/Object.h"

class GameObject;
class Scene;

class LevelPreview {
 public:
  // Replaces what was shown with the document's pieces, as roots of `scene`.
  void Show(const LevelDocument& doc, Scene& scene);
  // Removes everything shown.
  void Clear();
  // The shown root of a piece (by its index among the level's roots), or null.
  GameObject* RootOf(size_t index) const;

 private:
  struct Shown {
    size_t index = 0;
    Handle<GameObject> root;  // a root of the editor's scene, which owns it
  };
  std::vector<Shown> _shown;
};

// The colour a kind of piece is told by, in the palette and wherever the game draws nothing.
Color PieceColour(const std::string& kind);
