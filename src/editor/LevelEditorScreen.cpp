/*
 * Turns pointer input into edits of the level document and shows the result in the scene. Update
 * finds the pointer's point on the plane z = 0, settles at the press what kind of drag begins,
 * shows a move on the preview while it lasts and calls the document on release, so a drag is one
 * undo step. A document revision that differs from the one shown triggers Rebuild, which is how
 * edits from the buttons reach the screen. The palette, document, armed piece and camera view live
 * in EditorState, not in the screen, so a new screen can go on where the last one stopped.
 */
#include "editor/LevelEditorScreen.h"

#include <cmath>
#include <cstdio>

#include "editor/CustomLevels.h"
#include "editor/LevelFiles.h"
#include "editor/LevelThumbnail.h"
#include "editor/Playtest.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/ui/EventSystem.h"

namespace {
constexpr float kHandleReach = 0.8f;  // world units around a block's corner that take a resize
// How far the camera may stand from the level's plane. It looks along +z from negative z, so its z
// stays between -120 and -8.
constexpr float kMinDistance = 8.0f, kMaxDistance = 120.0f;

}  // namespace

// Builds the state on first use. The palette has to come first, because the document keeps a
// reference to it. A palette that fails to load is logged and the document is still made, so
// callers can count on both pointers.
EditorState& LevelEditorScreen::State() {
  EditorState& state = WorldContext<EditorState>();
  if (!state.palette) {
    state.palette = std::make_unique<EditorPalette>();
    std::string error;
    if (!state.palette->Load(ProjectSettings::Current().AssetPath("editor/palette.json"), error)) Debug::LogError(error);
    state.document = std::make_unique<LevelDocument>(*state.palette);
    state.name = CustomLevels::FreeName(state.name);  // a first level never replaces a saved one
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
      .Operation("Save", &LevelEditorScreen::Save)
      .Operation("PlayTest", &LevelEditorScreen::PlayTest)
      .Operation("OpenLevels", &LevelEditorScreen::OpenLevels);
}

void LevelEditorScreen::Start() {
  EditorState& state = State();
  // A view left by an earlier screen wins over the camera's place in the scene, and over the
  // closer start for upright phones below.
  if (Camera* cam = camera.Get(); cam && state.view) cam->transform().SetPosition(*state.view);
  // An upright phone is narrow: it starts closer, so pieces are big enough to tell and to grab.
  const Vector2 screen = World::Current().screenSize;
  if (!state.view && screen.y > screen.x) ZoomAt(0.6f, screen * 0.5f);
  PlaytestState& playtest = Playtest::State();
  if (!playtest.verdict.empty()) {
    Say(playtest.verdict);
    // Cleared once shown, so the verdict does not come back the next time the editor opens.
    playtest.verdict.clear();
  } else {
    Say("Pick a piece below, then tap the level to place it");
  }
}

void LevelEditorScreen::OnDestroy() {
  if (Camera* cam = camera.Get()) State().view = cam->transform().position();
}

// The proof is checked against the current text on each call, so the answer follows the edits made
// since the play-test.
std::string LevelEditorScreen::LevelState() const {
  const LevelDocument& doc = *State().document;
  if (Playtest::Proves(Playtest::State().proof, doc.Text())) return "proven: it can be shared";
  std::string missing = doc.MissingForPlay();
  return missing.empty() ? "not proven yet: win a play-test" : missing;
}

void LevelEditorScreen::Say(const std::string& line) {
  if (Text* t = status.Get()) t->SetText(line);
}

// Cuts the pointer's ray with the plane z = 0: from z = -20 with a direction of 0.5 in z, t is 40.
// A ray along the plane, or one that meets it behind the camera, gives false and leaves `out` as
// it was.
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

// Screen y grows upwards, so the palette strip is at the bottom and the toolbar at the top. A
// screen of 2560 by 1440 has scale 2, which doubles both strips in pixels.
bool LevelEditorScreen::OverButtons(const Vector2& screen) const {
  const Vector2 size = World::Current().screenSize;
  // The canvas matches width and height half each: its scale is the geometric mean of both.
  const float scale = std::sqrt(size.x / 1280.0f * size.y / 720.0f);
  return screen.y < paletteUnits * scale || screen.y > size.y - toolbarUnits * scale;
}

// Only notes the kind; the next press on the level places it. An unknown kind clears the status
// line here and is refused by Place later.
void LevelEditorScreen::Arm(const std::string& kind) {
  EditorState& state = State();
  state.armed = kind;
  const PieceTemplate* t = state.palette->Find(kind);
  Say(t ? "Tap the level where the " + t->label + " goes" : "");
}

// The order matters: two fingers take the whole frame, then a finished pinch is applied, then the
// press, the drag and the release, then the redraw, so an edit made this frame is also shown this
// frame.
void LevelEditorScreen::Update() {
  EditorState& state = State();
  LevelDocument& doc = *state.document;
  const PointerState& p = World::Current().pointer;
  if (p.fingers.size() >= 2) return TwoFingers(p.fingers[0], p.fingers[1]);
  // Reached once fewer than two fingers are down, which is when the pinch becomes edits.
  if (_gesture.on) EndTwoFingers();
  Vector3 at;
  // `at` means something only when this is true, so the uses below check it first.
  const bool onLevel = WorldPoint(p.position, at);
  std::string why;
  // One notch forward brings the camera to 0.85 of its distance, and one back to about 1.18 of it.
  if (p.wheel != 0.0f && !OverButtons(p.position)) ZoomAt(std::pow(0.85f, p.wheel), p.position);
  DragFromPalette(onLevel, at);

  // Presses on the UI are left to DragFromPalette above, so one press does not start both kinds of
  // drag.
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
      // Disarmed even when the placing failed, so one press on a key gives one try.
      state.armed.clear();
    } else {
      // The corner of the selected block is tried before the pieces under the pointer, because its
      // reach extends outside the block and may overlap a neighbour. Adding half the height is
      // right since pieces that resize are centred.
      auto selected = _selected ? doc.PieceAt(*_selected) : std::nullopt;
      if (selected && !selected->kind->resize.empty() &&
          std::fabs(at.x - float(selected->x + selected->width / 2)) < kHandleReach &&
          std::fabs(at.y - float(selected->y + selected->height / 2)) < kHandleReach) {
        _drag = Drag::Resize;
        // Holds the starting size during a resize and the starting position during a move.
        _pieceStart = Vector3(float(selected->width), float(selected->height), 0);
      } else if (auto under = doc.PieceUnder(at.x, at.y)) {
        _selected = under;
        auto piece = doc.PieceAt(*under);
        _drag = Drag::Move;
        _pieceStart = Vector3(float(piece->x), float(piece->y), 0);
        // The preview object has its own start, as its height includes the template's foot offset
        // and the piece's y does not.
        if (GameObject* shown = _preview.RootOf(*under)) _rootStart = shown->transform().localPosition();
        DrawSelection();
        Say(piece->kind->label + ": drag to move" + (piece->kind->resize.empty() ? "" : ", its corner to resize"));
      } else {
        // A press on empty level drops the selection and drags the view.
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
      // The camera goes back to its start before measuring, so `now` and _grab are seen from the
      // same place; otherwise each frame's shift would feed into the next. Grabbed at x 2 and now
      // at 5, the camera moves 3 to the left.
      cam->transform().SetPosition(_cameraStart);
      if (WorldPoint(p.position, now)) cam->transform().SetPosition(_cameraStart - Vector3(now.x - _grab.x, now.y - _grab.y, 0));
    }
  }
  if (p.releasedThisFrame) {
    if (_drag == Drag::Move && _selected && onLevel)
      doc.Move(*_selected, _pieceStart.x + (at.x - _grab.x), _pieceStart.y + (at.y - _grab.y), why);
    // Doubled because the centre stays put: pulling the corner out by 1 adds 1 on both sides.
    if (_drag == Drag::Resize && _selected && onLevel)
      doc.Resize(*_selected, _pieceStart.x + 2 * (at.x - _grab.x), _pieceStart.y + 2 * (at.y - _grab.y), why);
    _drag = Drag::None;
  }
  // Comes after the release, to show its edit, and before the drag offset below, which a later
  // Rebuild would overwrite.
  if (doc.revision() != _shownRevision) Rebuild();
  if (_drag == Drag::Move && _selected) {
    // The dragged piece follows the finger; the edit itself comes with the release.
    if (GameObject* shown = _preview.RootOf(*_selected); shown && onLevel)
      shown->transform().SetLocalPosition(_rootStart + Vector3(at.x - _grab.x, at.y - _grab.y, 0));
    DrawSelection();
  }
}

void LevelEditorScreen::DragFromPalette(bool onLevel, const Vector3& at) {
  const PointerState& p = World::Current().pointer;
  if (p.pressedThisFrame && p.pressedOnUI) {
    // The key's Button takes the press (the event system hands it to the first handler on the
    // key), so the drag is told here, from what the press landed on.
    _paletteDrag.clear();
    const EventSystem* events = EventSystem::current();
    // Climbs from the object hit to its parents, so a press on something inside a key still finds
    // the key. Without an event system the loop does not run and no drag starts.
    for (GameObject* o = events ? events->RaycastTopmost(World::Current(), p.position) : nullptr; o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
      if (const PaletteButton* key = o->GetComponent<PaletteButton>()) {
        _paletteDrag = key->kind;
        break;
      }
  }
  // Empty unless the last press landed on a palette key, so other drags stop here.
  if (_paletteDrag.empty()) return;
  if (p.held && onLevel && !OverButtons(p.position)) {
    const PieceTemplate* t = State().palette->Find(_paletteDrag);
    Say(t ? "Let go where the " + t->label + " goes" : "");
  }
  if (p.releasedThisFrame) {
    // Released on its key, it was a tap: the key's click arms the piece instead.
    if (onLevel && !OverButtons(p.position)) {
      std::string why;
      if (auto placed = State().document->Place(_paletteDrag, at.x, at.y, why)) {
        _selected = placed;
        // A key tapped earlier may still be armed; clearing it keeps the next tap from placing a
        // second piece.
        State().armed.clear();
        Say("Placed. Drag it to move, or pick another piece");
      } else {
        Say(why);
      }
    }
    // The drag ends with the release whether or not a piece was placed.
    _paletteDrag.clear();
  }
}

// A factor below 1 moves closer: z -20 times 0.8 is -16. The camera is then shifted so the world
// point under `screen` stays there: if it was at x 4 and now reads 3, the camera moves right by 1.
// Where the pointer misses the plane, only the distance changes.
void LevelEditorScreen::ZoomAt(float factor, const Vector2& screen) {
  Camera* cam = camera.Get();
  if (!cam) return;
  Vector3 before, after;
  const bool known = WorldPoint(screen, before);
  Vector3 position = cam->transform().position();
  position.z = std::clamp(position.z * factor, -kMaxDistance, -kMinDistance);
  cam->transform().SetPosition(position);
  if (known && WorldPoint(screen, after)) cam->transform().SetPosition(position - Vector3(after.x - before.x, after.y - before.y, 0));
}

// The first frame records the fingers, the camera and the point between them; later frames are
// measured against that record and not the frame before, so small errors do not add up. With a
// piece selected the gesture acts on the piece, otherwise on the camera.
void LevelEditorScreen::TwoFingers(const Vector2& a, const Vector2& b) {
  Camera* cam = camera.Get();
  if (!cam) return;
  const Vector2 mid = (a + b) * 0.5f;
  if (!_gesture.on) {
    // A second finger ends what the first began: its drag is dropped, nothing was edited yet.
    _drag = Drag::None;
    _gesture = Gesture{};
    _gesture.on = true;
    _gesture.a = a;
    _gesture.b = b;
    _gesture.camera = cam->transform().position();
    WorldPoint(mid, _gesture.mid);
    // Puts a piece that the dropped drag had shifted back where the document has it, before its
    // start is read below.
    Rebuild();
    if (GameObject* shown = _selected ? _preview.RootOf(*_selected) : nullptr) _rootStart = shown->transform().localPosition();
    return;
  }
  const float startSpan = glm::length(_gesture.b - _gesture.a), span = glm::length(b - a);
  // Fingers a pixel or less apart count as no change of size, which avoids dividing by almost
  // nothing.
  const float ratio = startSpan > 1.0f && span > 1.0f ? span / startSpan : 1.0f;
  auto selected = _selected ? State().document->PieceAt(*_selected) : std::nullopt;
  if (!selected) {
    // Pinch zooms, and the world point between the fingers stays between them.
    Vector3 position = _gesture.camera;
    // Spreading the fingers to twice their distance halves the camera's: -40 becomes -20.
    position.z = std::clamp(position.z / ratio, -kMaxDistance, -kMinDistance);
    cam->transform().SetPosition(position);
    Vector3 now;
    if (WorldPoint(mid, now)) cam->transform().SetPosition(position - Vector3(now.x - _gesture.mid.x, now.y - _gesture.mid.y, 0));
    return;
  }
  Vector3 now;
  if (!WorldPoint(mid, now)) return;
  const Vector2 d0 = _gesture.b - _gesture.a, d1 = b - a;
  // The difference is not wrapped. Going from 170 to -170 degrees gives -340, which rounds to
  // -345, and Rotate stores that as the same angle as 15.
  const float turn = glm::degrees(std::atan2(d1.y, d1.x) - std::atan2(d0.y, d0.x));
  _gesture.move = Vector3(now.x - _gesture.mid.x, now.y - _gesture.mid.y, 0);
  // Pieces of fixed size keep 1, so EndTwoFingers does not ask for a resize.
  _gesture.scale = selected->kind->resize.empty() ? 1.0f : ratio;
  _gesture.turn = std::round(turn / float(LevelDocument::kRotationStep)) * float(LevelDocument::kRotationStep);
  // Only the move and the turn are shown on the piece during the gesture; the size appears as a
  // number in the status line until it is applied.
  if (GameObject* shown = _preview.RootOf(*_selected)) {
    shown->transform().SetLocalPosition(_rootStart + _gesture.move);
    shown->transform().SetLocalEulerAngles(Vector3(0, 0, float(selected->rotation) + _gesture.turn));
  }
  char line[96];
  // A long label is cut to fit the buffer.
  std::snprintf(line, sizeof line, "%s: turn %.0f, size x%.2f", selected->kind->label.c_str(), _gesture.turn, _gesture.scale);
  Say(line);
}

void LevelEditorScreen::EndTwoFingers() {
  const Gesture g = _gesture;
  // Cleared before anything else, so the gesture is applied once even when no piece is selected.
  _gesture = Gesture{};
  auto selected = _selected ? State().document->PieceAt(*_selected) : std::nullopt;
  if (!selected) return;
  // Each part is an edit of its own, so undo takes back one at a time.
  std::string why;
  LevelDocument& doc = *State().document;
  // Small leftovers of the gesture are ignored here and in the resize below, so a pure turn does
  // not also leave a move in the history. All three edits start from the values read before the
  // first of them.
  if (glm::length(g.move) > 0.01f) doc.Move(*_selected, selected->x + g.move.x, selected->y + g.move.y, why);
  if (std::fabs(g.scale - 1.0f) > 0.01f) doc.Resize(*_selected, selected->width * g.scale, selected->height * g.scale, why);
  if (g.turn != 0.0f) doc.Rotate(*_selected, selected->rotation + g.turn, why);
  // Needed even when no edit was made, since the gesture moved the shown piece without changing
  // the document.
  Rebuild();
}

// Takes note of the revision first, so Update does not rebuild again until the next change.
void LevelEditorScreen::Rebuild() {
  EditorState& state = State();
  _shownRevision = state.document->revision();
  if (Scene* scene = gameObject()->scene()) _preview.Show(*state.document, *scene);
  DrawSelection();
}

// Removes the old outline and builds a new one, so it may be called at any time; with nothing
// selected it just clears.
void LevelEditorScreen::DrawSelection() {
  World& world = World::Current();
  for (auto& h : _shown)
    if (GameObject* o = h.Get()) world.DestroyImmediate(o);
  _shown.clear();
  auto piece = _selected ? State().document->PieceAt(*_selected) : std::nullopt;
  if (!piece) return;
  const bool centred = !piece->kind->resize.empty();
  // A piece standing on its foot has its middle half a height up: y 5 with height 2 gives 6.
  Vector3 centre(float(piece->x), float(centred ? piece->y : piece->y + piece->height / 2), 0);
  Vector3 at;
  // During a move the document still has the old position, so the drag is added here.
  if (_drag == Drag::Move && WorldPoint(world.pointer.position, at)) centre += Vector3(at.x - _grab.x, at.y - _grab.y, 0);
  auto add = [&](const Vector3& position, const Vector3& scale, Color colour) {
    GameObject* o = GameObject::Create("EditorSelection");
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<PrimitiveShape>()->shape = "Box";
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->color = colour;
    r->shading = "unlit";
    _shown.push_back(Handle<GameObject>(o));
  };
  // An outline in front of the piece (the camera looks along +z), so the piece stays visible.
  const float w = float(piece->width), h = float(piece->height), line = 0.12f, front = -1.6f;
  const Color outline{1, 0.85f, 0.1f, 1};
  // Each bar is longer than the side by its own thickness, which closes the corners.
  add(centre + Vector3(0, h / 2, front), Vector3(w + line, line, 0.05f), outline);
  add(centre + Vector3(0, -h / 2, front), Vector3(w + line, line, 0.05f), outline);
  add(centre + Vector3(w / 2, 0, front), Vector3(line, h + line, 0.05f), outline);
  add(centre + Vector3(-w / 2, 0, front), Vector3(line, h + line, 0.05f), outline);
  // Marks the corner where Update takes a resize, a little nearer the camera than the outline so
  // it is not hidden by it.
  if (centred) add(centre + Vector3(w / 2, h / 2, front - 0.1f), Vector3(0.6f, 0.6f, 0.05f), {1, 1, 1, 1});
}

// Only the document changes here; the next Update sees the new revision and redraws.
void LevelEditorScreen::Undo() { Say(State().document->Undo() ? "Undone" : "Nothing to undo"); }
void LevelEditorScreen::Redo() { Say(State().document->Redo() ? "Redone" : "Nothing to redo"); }

void LevelEditorScreen::DeleteSelected() {
  std::string why;
  if (_selected && State().document->Delete(*_selected, why)) Say("Deleted");
  else Say("Tap a piece first, then Delete");
  // Dropped in both cases, as the index may no longer name the piece that was selected.
  _selected.reset();
}

void LevelEditorScreen::RotateSelected() {
  std::string why;
  auto piece = _selected ? State().document->PieceAt(*_selected) : std::nullopt;
  if (!piece) return Say("Tap a piece first, then Turn");
  // One step of 15 degrees per press; Rotate brings 195 round to -165.
  State().document->Rotate(*_selected, piece->rotation + LevelDocument::kRotationStep, why);
}

void LevelEditorScreen::NextTheme() {
  EditorState& state = State();
  const auto& themes = state.palette->themes();
  if (themes.empty()) return;
  // Stays 0 when the level's theme is not in the palette, so the first one is chosen. After the
  // last theme the list starts over: of three, index 2 leads to 0.
  size_t next = 0;
  for (size_t i = 0; i < themes.size(); ++i)
    if (themes[i].name == state.document->theme()) next = (i + 1) % themes.size();
  std::string why;
  state.document->SetTheme(themes[next].name, why);
  Say("Theme: " + themes[next].name);
}

void LevelEditorScreen::ZoomIn() { ZoomAt(0.8f, World::Current().screenSize * 0.5f); }

// 1.25 undoes ZoomIn's 0.8, so one press of each returns to the same distance unless a limit was
// hit.
void LevelEditorScreen::ZoomOut() { ZoomAt(1.25f, World::Current().screenSize * 0.5f); }

void LevelEditorScreen::PlayTest() {
  EditorState& state = State();
  std::string why = state.document->MissingForPlay();
  if (!why.empty()) return Say("Cannot play yet: " + why);
  // The view is kept before the play-test begins, so Start can bring the camera back to it.
  if (Camera* cam = camera.Get()) state.view = cam->transform().position();
  if (!Playtest::Begin(state.document->Text(), state.name, why)) Say(why);
}

void LevelEditorScreen::Save() { SaveNow(); }

// Returns whether the level was written, so OpenLevels can stay when it was not. The text is taken
// once and used for both the proof check and the file, so the two agree.
bool LevelEditorScreen::SaveNow() {
  EditorState& state = State();
  std::string stem, error;
  // A save keeps the proof while the level is the one it won.
  const std::string text = state.document->Text();
  const std::string& proof = Playtest::State().proof;
  // A proof that does not fit this text is saved as empty.
  const bool proven = Playtest::Proves(proof, text);
  const bool saved = LevelFiles::Save(state.name, text, proven ? proof : "", LevelThumbnail::Png(*state.document, *state.palette), stem, error);
  Say(saved ? "Saved as " + LevelFiles::DisplayName(stem) + ", " + LevelState() : error);
  return saved;
}

void LevelEditorScreen::OpenLevels() {
  // Leaving keeps what was built: a level with pieces is saved (with its proof while it holds).
  if (!State().document->Pieces().empty() && !SaveNow()) return;
  // Reached when there was no piece to save or the save worked. After a failed save the editor
  // stays open with the error in its status line.
  CustomLevels::OpenList();
}

void PaletteButton::Reflect(TypeBuilder<PaletteButton>& t) {
  t.Field("kind", &PaletteButton::kind).Field("screen", &PaletteButton::screen);
  t.Operation("Arm", &PaletteButton::Arm);
}

// Does nothing when the key has no screen to tell.
void PaletteButton::Arm() {
  if (LevelEditorScreen* s = screen.Get()) s->Arm(kind);
}
