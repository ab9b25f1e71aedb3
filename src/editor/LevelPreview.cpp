/*
 * Turns a level document into scene objects that only draw. Show clears the previous roots, reads
 * each piece through the scene reader, strips it to its drawing components and falls back to a
 * tinted box when nothing visible is left. The scene owns the resulting roots, while the preview
 * keeps handles tagged with each piece's index so that RootOf can find them.
 */
#include "editor/LevelPreview.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/MeshFilter.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "ground/Ground.h"

namespace {
// What draws: everything else (characters' brains, bodies, zones' triggers) is left out.
bool Draws(const Component& c) {
  return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const PrimitiveShape*>(&c) ||
         dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const Ground*>(&c);
}

// Searches the whole subtree and stops at the first MeshRenderer. A shape or mesh filter without a
// renderer does not count.
bool DrawsAnything(const GameObject& o) {
  if (o.GetComponent<MeshRenderer>()) return true;
  for (const auto& child : o.children())
    if (DrawsAnything(*child)) return true;
  return false;
}

std::unique_ptr<GameObject> Box(const PlacedPiece& piece) {
  auto o = GameObject::CreateDetached("PieceBox");
  const bool centred = !piece.kind->resize.empty();
  // Resizable pieces are placed by their centre, others by their base. A fixed piece at y 2 with
  // height 4 gets its box centred at 4.
  o->transform().SetLocalPosition(Vector3(float(piece.x), float(centred ? piece.y : piece.y + piece.height / 2), 0.0f));
  o->transform().SetLocalScale(Vector3(float(piece.width), float(piece.height), 0.2f));
  o->transform().SetLocalEulerAngles(Vector3(0, 0, float(piece.rotation)));
  o->AddComponent<PrimitiveShape>()->shape = "Box";
  Color c = PieceColour(piece.kind->kind);
  // PieceColour gives opaque colours; the lower alpha makes the box see-through.
  c.a = 0.3f;
  o->AddComponent<MeshRenderer>()->color = c;
  return o;
}
}  // namespace

Color PieceColour(const std::string& kind) {
  if (kind == "block") return {0.8f, 0.62f, 0.4f, 1};
  if (kind == "squad") return {0.3f, 0.5f, 0.95f, 1};
  if (kind == "helicopter") return {0.9f, 0.2f, 0.2f, 1};
  if (kind == "water" || kind == "current") return {0.2f, 0.5f, 0.9f, 1};
  if (kind == "updraft") return {0.55f, 0.85f, 0.95f, 1};
  if (kind == "runless") return {0.95f, 0.6f, 0.2f, 1};
  if (kind == "camera") return {0.6f, 0.6f, 0.65f, 1};
  if (kind == "arena") return {0.75f, 0.3f, 0.6f, 1};
  if (kind == "coin" || kind == "gem") return {1.0f, 0.82f, 0.2f, 1};
  // A kind not named above still gets a colour, so it stays visible without an entry here.
  return {0.55f, 0.8f, 0.5f, 1};
}

void LevelPreview::Clear() {
  World& world = World::Current();
  // A handle gives null once its object is gone, so roots destroyed elsewhere are skipped.
  for (Shown& s : _shown)
    if (GameObject* o = s.root.Get()) world.DestroyImmediate(o);
  _shown.clear();
}

void LevelPreview::Show(const LevelDocument& doc, Scene& scene) {
  Clear();
  const OrderedJson& roots = doc.roots();
  for (const PlacedPiece& piece : doc.Pieces()) {
    // Each piece reads alone: one that does not read shows as its box, and the rest still show.
    Json one = Json::parse(OrderedJson{{"objects", OrderedJson::array({roots[piece.index]})}}.dump(), nullptr, false);
    SceneReadResult read = SceneReader::ReadDocument(one, "the level being edited");
    std::unique_ptr<GameObject> root;
    // The wrapper holds one object, so any other count of roots is treated as unreadable and leads
    // to the box.
    if (read.ok() && read.roots.size() == 1) {
      root = std::move(read.roots[0]);
      root->KeepOnlyComponents(Draws);
      if (!DrawsAnything(*root)) root.reset();
    }
    if (!root) root = Box(piece);
    root->name = "Preview:" + piece.kind->kind;
    // The stored index is the piece's place among the document's roots, not its place in this
    // list. Once an edit shifts the roots, Show must run again before RootOf is asked.
    _shown.push_back({piece.index, Handle<GameObject>(scene.AddRoot(std::move(root)))});
  }
}

GameObject* LevelPreview::RootOf(size_t index) const {
  for (const Shown& s : _shown)
    if (s.index == index) return s.root.Get();
  return nullptr;
}
