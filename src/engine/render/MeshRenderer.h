#pragma once
// Draws the mesh of its object's MeshFilter with a simple material. Faces without normals (the
// ground's walls) are shaded from their geometry, so cut walls read as solid depth.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

template <class T>
class TypeBuilder;

class MeshRenderer : public Component {
 public:
  MeshRenderer() { JoinRoster(RosterOf<MeshRenderer>()); }  // the renderer and lookups find it without a scan
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  enum class Shading { Lit, Unlit, Ground };

  // Base colour (multiplies the texture when there is one).
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Image file under the assets folder; "" for none.
  std::string texture;
  // "lit", "unlit" or "ground" (procedural strata, darker walls, a top strip).
  std::string shading = "lit";
  // Ground only: the strip along the block's top edge, and its height in world units (0: none).
  Color stripColor{0.36f, 0.62f, 0.22f, 1.0f};
  float stripWidth = 0.0f;
  // Ground only: how much darker a wall is at the back of the block than at the face (0..1).
  float depthShade = 0.55f;
  // Whether a blob shadow may be drawn over this surface.
  bool receiveShadows = true;

  // The shading named by `shading`; unknown names read as lit (reported once per renderer).
  Shading ShadingMode() const;

 private:
  mutable bool _warned = false;
};
