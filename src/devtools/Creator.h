#pragma once
// Times how long a grid of carvable planes takes to make: in its first frame it copies its
// template once per cell of a `dimension` grid centred on the origin with unit spacing,
// optionally prepares each copy's plane for carving, and appends the milliseconds taken to its
// text label.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

// A grid size: cells along x and along y.
struct GridSize {
  int x = 0;
  int y = 0;
  static constexpr int kMax = 100;  // a side a file may give: at most 10,000 copies
};

template <>
struct FieldCodec<GridSize> {
  static bool Read(const Json& v, GridSize& out, ReadContext& ctx);
  static Json Write(const GridSize& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

class Creator : public Component {
 public:
  static void Reflect(TypeBuilder<Creator>& t);

  PrefabRef tileTemplate;
  Handle<GameObject> parent;  // not owned: receives the copies
  GridSize dimension;
  Handle<Text> text;          // not owned: the timing is appended to it
  bool needInit = false;      // prepare each copy's TempPlane at once

  void Start() override;
  // Makes the grid now and appends the time taken; what Start does.
  void Create();
  // Where cell (i, j) of an x by y grid goes.
  static Vector3 CellPosition(int i, int j, const GridSize& size);
};
