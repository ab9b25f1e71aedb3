#include "editor/LevelEditorScreen.h"

#include <cmath>

#include "editor/LevelFiles.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/ui/EventSystem.h"

namespace {
constexpr float kHandleReach = 0.8f;  // world units around a block's corner that take a resize
constexpr float kMinDistance = 8.0f, kMaxDistance = 120.0f;

Color ColourOf(const std::string& kind) {
  if (kind == "block") return {0.8f, 0.62f, 0.4f, 1};
  if (kind == "squad") return {0.3f, 0.5f, 0.95f, 1};
  if (kind == "helicopter") return {0.9f, 0.2f, 0.2f, 1};
  if (kind == "water") return {0.2f, 0.5f, 0.9f, 1};
  if (kind == "camera") return {0.6f, 0.6f, 0.65f, 0.35f};
  if (kind == "arena") return {0.75f, 0.3f, 0.6f, 0.5f};
  if (kind == "coin" || kind == "gem") return {1.0f, 0.82f, 0.2f, 1};
  return {0.55f, 0.8f, 0.5f, 1};
}
}  // namespace

EditorState& LevelEditorScreen::State() {
  EditorState& state = WorldContext<EditorState>();
  if (!state.palette) {
    state.palette = std::make_unique<EditorPalette>();
    std::string error;
    if (!state.palette->Load(ProjectSettings::Current().AssetPath("editor/palette.json"), error)) Debug::LogError(error);
    state.document = std::make_unique<LevelDocument>(*state.palette);
  }
  return state;
}

void LevelEditorScreen::Reflect(TypeBuilder<LevelEditorScreen>& t) {
  t.Field("camera", &LevelEditorScreen::camera)
      .Field("status", &LevelEditorScreen::status)
      .Field("toolbarUnits", &LevelEditorScreen::toolbarUnits)
      .Field("paletteUnits", &LevelEditorScreen::paletteUnits);
  t.Operation("Undo", &LevelEditorScreen::Undo)
      .Operation("Redo", &LevelEditorScreen::Redo)
      .Operation("DeleteSelected", &LevelEditorScreen::DeleteSelected)
      .Operation("RotateSelected", &LevelEditorScreen::RotateSelected)
      .Operation("NextTheme", &LevelEditorScreen::NextTheme)
      .Operation("ZoomIn", &LevelEditorScreen::ZoomIn)
      .Operation("ZoomOut", &LevelEditorScreen::ZoomOut)
      .Operation("Save", &LevelEditorScreen::Save);
}

void LevelEditorScreen::Start() {
  State();
  Say("Pick a piece below, then tap the level to place it");
}

void LevelEditorScreen::Say(const std::string& line) {
  if (Text* t = status.Get()) t->SetText(line);
}

bool LevelEditorScreen::WorldPoint(const Vector2& screen, Vector3& out) const {
  const Camera* cam = camera.Get();
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay(screen);
  if (std::fabs(ray.direction.z) < 1e-5f) return false;
  const float t = -ray.origin.z / ray.direction.z;
  if (t <= 0) return false;
  out = ray.origin + ray.direction * t;
  return true;
}

bool LevelEditorScreen::OverButtons(const Vector2& screen) const {
  const Vector2 size = World::Current().screenSize;
  // The canvas matches width and height half each: its scale is the geometric mean of both.
  const float scale = std::sqrt(size.x / 1280.0f * size.y / 720.0f);
  return screen.y < paletteUnits * scale || screen.y > size.y - toolbarUnits * scale;
}

void LevelEditorScreen::Arm(const std::string& kind) {
  EditorState& state = State();
  state.armed = kind;
  const PieceTemplate* t = state.palette->Find(kind);
  Say(t ? "Tap the level where the " + t->label + " goes" : "");
}

void LevelEditorScreen::Update() {
  EditorState& state = State();
  LevelDocument& doc = *state.document;
  const PointerState& p = World::Current().pointer;
  Vector3 at;
  const bool onLevel = WorldPoint(p.position, at);
  std::string why;

  if (p.pressedThisFrame && !p.pressedOnUI && onLevel && !OverButtons(p.position)) {
    _grab = at;
    _pressScreen = p.position;
    _drag = Drag::None;
    if (!state.armed.empty()) {
      if (auto placed = doc.Place(state.armed, at.x, at.y, why)) {
        _selected = placed;
        Say("Placed. Drag it to move, or pick another piece");
      } else {
        Say(why);
      }
      state.armed.clear();
    } else {
      auto selected = _selected ? doc.PieceAt(*_selected) : std::nullopt;
      if (selected && !selected->kind->resize.empty() &&
          std::fabs(at.x - float(selected->x + selected->width / 2)) < kHandleReach &&
          std::fabs(at.y - float(selected->y + selected->height / 2)) < kHandleReach) {
        _drag = Drag::Resize;
        _pieceStart = Vector3(float(selected->width), float(selected->height), 0);
      } else if (auto under = doc.PieceUnder(at.x, at.y)) {
        _selected = under;
        auto piece = doc.PieceAt(*under);
        _drag = Drag::Move;
        _pieceStart = Vector3(float(piece->x), float(piece->y), 0);
        Say(piece->kind->label + ": drag to move" + (piece->kind->resize.empty() ? "" : ", its corner to resize"));
      } else {
        _selected.reset();
        _drag = Drag::Pan;
        if (Camera* cam = camera.Get()) _cameraStart = cam->transform().position();
      }
    }
  }
  if (_drag == Drag::Pan && p.held) {
    // The grabbed spot stays under the finger: the camera moves the other way.
    if (Camera* cam = camera.Get()) {
      Vector3 now;
      cam->transform().SetPosition(_cameraStart);
      if (WorldPoint(p.position, now)) cam->transform().SetPosition(_cameraStart - Vector3(now.x - _grab.x, now.y - _grab.y, 0));
    }
  }
  if (p.releasedThisFrame) {
    if (_drag == Drag::Move && _selected && onLevel)
      doc.Move(*_selected, _pieceStart.x + (at.x - _grab.x), _pieceStart.y + (at.y - _grab.y), why);
    if (_drag == Drag::Resize && _selected && onLevel)
      doc.Resize(*_selected, _pieceStart.x + 2 * (at.x - _grab.x), _pieceStart.y + 2 * (at.y - _grab.y), why);
    _drag = Drag::None;
  }
  if (doc.revision() != _shownRevision || _drag == Drag::Move) Rebuild();
}

void LevelEditorScreen::Rebuild() {
  EditorState& state = State();
  World& world = World::Current();
  for (auto& h : _shown)
    if (GameObject* o = h.Get()) world.Destroy(o);
  _shown.clear();
  _shownRevision = state.document->revision();
  const PointerState& p = world.pointer;
  Vector3 at;
  const bool dragging = _drag == Drag::Move && WorldPoint(p.position, at);
  for (const PlacedPiece& piece : state.document->Pieces()) {
    const bool centred = !piece.kind->resize.empty();
    Vector3 centre(float(piece.x), float(centred ? piece.y : piece.y + piece.height / 2), 0);
    if (dragging && _selected == piece.index) centre += Vector3(at.x - _grab.x, at.y - _grab.y, 0);
    auto add = [&](const Vector3& position, const Vector3& scale, Color colour) {
      GameObject* o = GameObject::Create("EditorPiece");
      o->transform().SetLocalPosition(position);
      o->transform().SetLocalScale(scale);
      o->transform().SetLocalEulerAngles(Vector3(0, 0, float(piece.rotation)));
      o->AddComponent<PrimitiveShape>()->shape = "Box";
      o->AddComponent<MeshRenderer>()->color = colour;
      _shown.push_back(Handle<GameObject>(o));
    };
    Color colour = ColourOf(piece.kind->kind);
    add(centre, Vector3(float(piece.width), float(piece.height), 1.0f), colour);
    if (_selected == piece.index) {
      add(centre + Vector3(0, 0, 0.6f), Vector3(float(piece.width) + 0.3f, float(piece.height) + 0.3f, 0.1f), {1, 0.9f, 0.2f, 1});
      if (centred)
        add(centre + Vector3(float(piece.width / 2), float(piece.height / 2), -0.7f), Vector3(0.6f, 0.6f, 0.2f), {1, 1, 1, 1});
    }
  }
}

void LevelEditorScreen::Undo() { Say(State().document->Undo() ? "Undone" : "Nothing to undo"); }
void LevelEditorScreen::Redo() { Say(State().document->Redo() ? "Redone" : "Nothing to redo"); }

void LevelEditorScreen::DeleteSelected() {
  std::string why;
  if (_selected && State().document->Delete(*_selected, why)) Say("Deleted");
  else Say("Tap a piece first, then Delete");
  _selected.reset();
}

void LevelEditorScreen::RotateSelected() {
  std::string why;
  auto piece = _selected ? State().document->PieceAt(*_selected) : std::nullopt;
  if (!piece) return Say("Tap a piece first, then Turn");
  State().document->Rotate(*_selected, piece->rotation + LevelDocument::kRotationStep, why);
}

void LevelEditorScreen::NextTheme() {
  EditorState& state = State();
  const auto& themes = state.palette->themes();
  if (themes.empty()) return;
  size_t next = 0;
  for (size_t i = 0; i < themes.size(); ++i)
    if (themes[i].name == state.document->theme()) next = (i + 1) % themes.size();
  std::string why;
  state.document->SetTheme(themes[next].name, why);
  Say("Theme: " + themes[next].name);
}

void LevelEditorScreen::ZoomIn() {
  if (Camera* cam = camera.Get()) {
    Vector3 p = cam->transform().position();
    p.z = std::clamp(p.z * 0.8f, -kMaxDistance, -kMinDistance);
    cam->transform().SetPosition(p);
  }
}

void LevelEditorScreen::ZoomOut() {
  if (Camera* cam = camera.Get()) {
    Vector3 p = cam->transform().position();
    p.z = std::clamp(p.z * 1.25f, -kMaxDistance, -kMinDistance);
    cam->transform().SetPosition(p);
  }
}

void LevelEditorScreen::Save() {
  EditorState& state = State();
  std::string stem, error;
  if (LevelFiles::Save(state.name, state.document->Text(), "", "", stem, error)) Say("Saved as " + LevelFiles::DisplayName(stem));
  else Say(error);
}

void PaletteButton::Reflect(TypeBuilder<PaletteButton>& t) {
  t.Field("kind", &PaletteButton::kind).Field("screen", &PaletteButton::screen);
  t.Operation("Arm", &PaletteButton::Arm);
}

void PaletteButton::Arm() {
  if (LevelEditorScreen* s = screen.Get()) s->Arm(kind);
}
