/*
 * Holds a level as an array of JSON root objects and turns each user action into a list of root
 * changes that can be undone. An edit copies a root, alters the copy and, if it differs, passes
 * the old and new values to Commit, which keeps the roots, the history and the revision in step.
 * Whether a root is a piece is asked of the palette each time; the other roots cannot be moved or
 * deleted as pieces, though themes and the camera's link to the squad do change them.
 */
#include "editor/LevelDocument.h"

#include <cmath>
#include <set>

#include "engine/JsonText.h"

namespace {
// FromText parses with comments allowed, so this line does not stop a saved level from being read
// back.
constexpr const char* kHeader = "// A level made in the Holeway level editor.\n";

double Number(const OrderedJson& v, double fallback = 0) { return v.is_number() ? v.get<double>() : fallback; }

// Gives three numbers whatever the object holds: a missing or misshapen part yields the fallback
// throughout, and a single entry that is not a number yields it for that entry. Callers index the
// result without checks.
std::vector<double> Vec3(const OrderedJson& object, const char* part, double fallback) {
  std::vector<double> v{fallback, fallback, fallback};
  if (object.contains("transform") && object["transform"].is_object() && object["transform"].contains(part)) {
    const auto& a = object["transform"][part];
    if (a.is_array() && a.size() == 3)
      for (int i = 0; i < 3; ++i) v[i] = Number(a[i], fallback);
  }
  return v;
}

// Creates "transform" when the object has none.
void SetVec3(OrderedJson& object, const char* part, const std::vector<double>& v) {
  object["transform"][part] = OrderedJson::array({v[0], v[1], v[2]});
}

// The first component of that type, or null. The pointer leads into `object`, so it does not
// outlive a change to its component list.
OrderedJson* ComponentOf(OrderedJson& object, const std::string& type) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (auto& c : object["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

// The cast only lets the search above be shared; that search writes nothing.
const OrderedJson* ComponentOf(const OrderedJson& object, const std::string& type) {
  return ComponentOf(const_cast<OrderedJson&>(object), type);
}

// The template's offset above the foot the player places it by.
double FootOffset(const PieceTemplate& t) { return Vec3(t.object, "position", 0)[1]; }
// A piece that can be resized has its position at the middle of its height, any other at its foot.
bool CentreAnchored(const PieceTemplate& t) { return !t.resize.empty(); }

void CollectIds(const OrderedJson& o, std::set<std::string>& ids) {
  if (o.is_object()) {
    if (o.contains("id") && o["id"].is_string()) ids.insert(o["id"]);
    for (const auto& [k, v] : o.items()) CollectIds(v, ids);
  } else if (o.is_array()) {
    for (const auto& v : o) CollectIds(v, ids);
  }
}

// The template's ids (and the references to them) put under `scope`, so two copies never share one.
void Scope(OrderedJson& o, const std::string& scope, const std::string& rootId, const std::set<std::string>& ids) {
  // The root's own id becomes the scope itself and inner ids get it as a prefix: under Coin1,
  // "glow" becomes "Coin1_glow".
  auto renamed = [&](const std::string& v) { return v == rootId ? scope : scope + "_" + v; };
  if (o.is_object()) {
    for (auto& [k, v] : o.items()) {
      // A reference to an id outside the template is not in `ids` and keeps its value, so links to
      // the rest of the level still hold.
      if ((k == "id" || k == "ref") && v.is_string() && ids.count(v.get<std::string>()))
        v = renamed(v.get<std::string>());
      else
        Scope(v, scope, rootId, ids);
    }
  } else if (o.is_array()) {
    for (auto& v : o) Scope(v, scope, rootId, ids);
  }
}

// The four ground colours are "color" for the first and second child, then "stripColor" for the
// same two. Later children keep theirs, and a theme with another number of colours changes nothing
// here.
void ThemeGround(OrderedJson& object, const LevelTheme& theme) {
  if (!ComponentOf(object, "Ground") || !object.contains("children") || !theme.ground.is_array() || theme.ground.size() != 4)
    return;
  int part = 0;
  for (auto& child : object["children"]) {
    if (part > 1) break;
    if (OrderedJson* r = ComponentOf(child, "MeshRenderer")) {
      (*r)["fields"]["color"] = theme.ground[part == 0 ? 0 : 1];
      (*r)["fields"]["stripColor"] = theme.ground[part == 0 ? 2 : 3];
    }
    // Counts a child without a MeshRenderer as well, so the colours go by position among the
    // children.
    ++part;
  }
}
}  // namespace

// Overwrites fixed fields and goes down through the children, so applying the same theme twice
// gives the same object; SetTheme relies on this to spot roots that need no edit.
void ApplyTheme(OrderedJson& object, const LevelTheme& theme) {
  if (!object.is_object()) return;
  if (OrderedJson* sky = ComponentOf(object, "SkyBackground"); sky && theme.sky.is_array() && theme.sky.size() == 2) {
    (*sky)["fields"]["topColor"] = theme.sky[0];
    (*sky)["fields"]["bottomColor"] = theme.sky[1];
  }
  if (OrderedJson* game = ComponentOf(object, "GameC")) (*game)["fields"]["levelType"] = theme.name;
  ThemeGround(object, theme);
  if (object.contains("children") && object["children"].is_array())
    for (auto& child : object["children"]) ApplyTheme(child, theme);
}

// The frame and its colours are set directly, not through Commit, so a blank level starts with
// nothing to undo.
LevelDocument::LevelDocument(const EditorPalette& palette) : _palette(palette) {
  _roots = palette.frame();
  if (!palette.themes().empty())
    for (auto& o : _roots) ApplyTheme(o, palette.themes().front());
}

// ParseJsonText checks the text first and words the error. The second parse fills the OrderedJson
// the document works on and does not throw: a failure gives a value that is not an object and is
// refused below. The roots are replaced only after these checks, so a refused text leaves the
// level as it was.
bool LevelDocument::FromText(const std::string& text, const std::string& source, std::string& error) {
  Json checked;
  if (!ParseJsonText(text, source, checked, error)) return false;
  OrderedJson doc = OrderedJson::parse(text, nullptr, false, true);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = source + ": expected a scene with \"objects\"";
    return false;
  }
  _roots = doc["objects"];
  // The old changes name indexes in the former roots and would not fit the new ones.
  _history.Clear();
  ++_revision;
  return true;
}

std::string LevelDocument::Text() const {
  OrderedJson doc = OrderedJson::object();
  doc["objects"] = _roots;
  return kHeader + doc.dump(1) + "\n";
}

// Rounds to the nearest grid line; the grid must not be zero. With a grid of 0.5, 1.3 becomes 1.5,
// and -0.2 would round to -0, which would show up in the text as "-0.0".
double LevelDocument::Snap(double v) const {
  const double g = _palette.grid();
  double s = std::round(v / g) * g;
  return s == 0 ? 0.0 : s;  // never -0
}

// None for an index past the end and for a root the palette does not know, such as one of the
// frame's. The size starts as the template's and is replaced by the root's own when the piece can
// be resized.
std::optional<PlacedPiece> LevelDocument::PieceAt(size_t index) const {
  if (index >= _roots.size()) return std::nullopt;
  const OrderedJson& o = _roots[index];
  const PieceTemplate* t = _palette.KindOf(o);
  if (!t) return std::nullopt;
  PlacedPiece p;
  p.index = index;
  p.kind = t;
  auto pos = Vec3(o, "position", 0);
  p.x = pos[0];
  // Takes off the offset that Place and Move add, so a piece's y can be handed back to Move
  // unchanged.
  p.y = pos[1] - FootOffset(*t);
  p.rotation = Vec3(o, "rotation", 0)[2];
  p.width = t->width;
  p.height = t->height;
  if (t->resize == "scale") {
    auto s = Vec3(o, "scale", 1);
    // For these pieces the scale is the size: a width of 4 is a scale of 4 in x.
    p.width = s[0];
    p.height = s[1];
  } else if (t->resize == "box") {
    if (const OrderedJson* box = ComponentOf(o, "BoxCollider"); box && box->contains("fields") && (*box)["fields"].contains("size")) {
      const auto& s = (*box)["fields"]["size"];
      if (s.is_array() && s.size() == 3) {
        p.width = Number(s[0], p.width);
        p.height = Number(s[1], p.height);
      }
    }
  }
  return p;
}

std::vector<PlacedPiece> LevelDocument::Pieces() const {
  std::vector<PlacedPiece> out;
  for (size_t i = 0; i < _roots.size(); ++i)
    if (auto p = PieceAt(i)) out.push_back(*p);
  return out;
}

std::optional<size_t> LevelDocument::PieceUnder(double x, double y) const {
  auto pieces = Pieces();
  // Small pieces first, then the latest placed: a coin on a block is picked, not the block.
  std::optional<size_t> best;
  double bestArea = 0;
  for (const PlacedPiece& p : pieces) {
    // With height 2 at y 5, a centred block covers 4 to 6 and a piece standing on its foot covers
    // 5 to 7.
    const double bottom = CentreAnchored(*p.kind) ? p.y - p.height / 2 : p.y;
    if (std::fabs(x - p.x) > p.width / 2 || y < bottom || y > bottom + p.height) continue;
    const double area = p.width * p.height;
    // Equal areas let the later root win, which is the one placed last.
    if (!best || area <= bestArea) best = p.index, bestArea = area;
  }
  return best;
}

// The theme is read from the level itself, so undoing a theme change also brings back its name.
std::string LevelDocument::theme() const {
  for (const auto& o : _roots)
    if (const OrderedJson* game = ComponentOf(o, "GameC"); game && game->contains("fields"))
      return (*game)["fields"].value("levelType", "Common");
  return "Common";
}

bool LevelDocument::IsPiece(size_t index, std::string& why) const {
  if (index < _roots.size() && _palette.KindOf(_roots[index])) return true;
  why = "no piece there";
  return false;
}

// Applied before it is recorded, because recording moves the edit away. Edits go through here so
// that the revision rises with each one.
void LevelDocument::Commit(LevelEdit edit) {
  EditHistory::Apply(edit, _roots);
  _history.Record(std::move(edit));
  ++_revision;
}

// Works on a copy of the rig and returns the change without making it, so the caller can add it to
// its own edit and one undo takes back both. The index is the rig's place before that edit is
// applied.
std::optional<RootChange> LevelDocument::FollowSquad(const OrderedJson* squad) const {
  for (size_t i = 0; i < _roots.size(); ++i) {
    if (_roots[i].value("id", "") != "cameraRig") continue;
    OrderedJson rig = _roots[i];
    if (OrderedJson* follow = ComponentOf(rig, "CameraController"))
      (*follow)["fields"]["playerCharacter"] = squad ? OrderedJson{{"ref", "Player1"}} : OrderedJson();
    // The rig starts where the campaign's does: over the first squad member, behind the gate.
    if (squad) {
      auto pos = Vec3(*squad, "position", 0);
      SetVec3(rig, "position", {pos[0] - 1.1, pos[1], 0.0});
    }
    if (rig == _roots[i]) return std::nullopt;
    return RootChange{i, _roots[i], rig};
  }
  return std::nullopt;
}

// Counts from 1 on each call, so with Coin1 in use the next is Coin2, and a number set free by a
// delete can come back. Root names are checked as well as ids.
std::string LevelDocument::FreeScope(const std::string& base) const {
  std::set<std::string> ids;
  CollectIds(_roots, ids);
  for (int n = 1;; ++n) {
    std::string scope = base + std::to_string(n);
    auto it = ids.lower_bound(scope);
    bool taken = it != ids.end() && (*it == scope || it->rfind(scope + "_", 0) == 0);
    for (const auto& o : _roots)
      if (o.value("name", "") == scope) taken = true;
    if (!taken) return scope;
  }
}

// Builds the piece fully before touching the level: copy the template, give it ids of its own,
// colour it, set its position, then commit. A refusal therefore leaves the level and its history
// alone.
std::optional<size_t> LevelDocument::Place(const std::string& kind, double x, double y, std::string& why) {
  const PieceTemplate* t = _palette.Find(kind);
  if (!t) {
    why = "no piece called \"" + kind + "\"";
    return std::nullopt;
  }
  // Kinds are compared by address, as both pointers come from the same palette.
  if (t->unique)
    for (const auto& p : Pieces())
      if (p.kind == t) {
        why = "a level has one " + t->label + "; move it instead";
        return std::nullopt;
      }
  OrderedJson o = t->object;
  if (!t->keepIds) {
    std::set<std::string> ids;
    CollectIds(o, ids);
    const std::string base = o.value("name", t->kind);
    const std::string scope = FreeScope(base);
    // The root id is passed as a copy, since Scope rewrites the one inside `o` as it goes.
    Scope(o, scope, o.value("id", ""), ids);
    o["name"] = scope;
  }
  // SetTheme colours only the roots present when it runs, so a new piece has to be given the
  // current theme here.
  if (const LevelTheme* theme = _palette.Theme(this->theme())) ApplyTheme(o, *theme);
  auto pos = Vec3(o, "position", 0);
  // Clamped, then snapped, then raised, so it is the foot that lands on the grid. With a grid of
  // 0.5 and an offset of 0.25, y 1.3 is stored as 1.75. Depth stays the template's.
  SetVec3(o, "position", {Snap(std::clamp(x, kMinX, kMaxX)), Snap(std::clamp(y, kMinY, kMaxY)) + FootOffset(*t), pos[2]});
  size_t at = _roots.size();
  LevelEdit edit{RootChange{at, std::nullopt, o}};
  if (t->kind == "squad")
    if (auto follow = FollowSquad(&o)) edit.push_back(*follow);
  Commit(std::move(edit));
  return at;
}

// Uses the same clamp, snap and offset as Place, so a piece moved to a point stands just as one
// placed there.
bool LevelDocument::Move(size_t index, double x, double y, std::string& why) {
  if (!IsPiece(index, why)) return false;
  const PieceTemplate* t = _palette.KindOf(_roots[index]);
  OrderedJson o = _roots[index];
  auto pos = Vec3(o, "position", 0);
  SetVec3(o, "position", {Snap(std::clamp(x, kMinX, kMaxX)), Snap(std::clamp(y, kMinY, kMaxY)) + FootOffset(*t), pos[2]});
  if (o == _roots[index]) return true;  // snapped to where it stood: nothing to undo
  LevelEdit edit{RootChange{index, _roots[index], o}};
  if (t->kind == "squad") {
    // The rig's change is worked out against the moved squad.
    if (auto follow = FollowSquad(&o)) edit.push_back(*follow);
  }
  Commit(std::move(edit));
  return true;
}

// Where the size is kept depends on the template: in the transform's scale or in the BoxCollider's
// size. Depth is carried over in both cases.
bool LevelDocument::Resize(size_t index, double width, double height, std::string& why) {
  if (!IsPiece(index, why)) return false;
  const PieceTemplate* t = _palette.KindOf(_roots[index]);
  if (t->resize.empty()) {
    why = "a " + t->label + " keeps its size";
    return false;
  }
  // Sizes in whole steps of two grid cells keep a centred block's edges on the grid.
  const double step = 2 * _palette.grid();
  // With a grid of 0.5 the step is 1: 2.4 becomes 2, 0.2 rounds to 0 and is lifted to 1, and 90 is
  // held at 60. A negative size also ends at one step.
  auto sized = [&](double v) { return std::clamp(std::round(v / step) * step, step, kMaxSize); };
  OrderedJson o = _roots[index];
  if (t->resize == "scale") {
    auto s = Vec3(o, "scale", 1);
    SetVec3(o, "scale", {sized(width), sized(height), s[2]});
  } else if (OrderedJson* box = ComponentOf(o, "BoxCollider")) {
    // Used when the collider has no size of three entries to take the depth from.
    double depth = 3;
    if ((*box)["fields"].contains("size") && (*box)["fields"]["size"].is_array() && (*box)["fields"]["size"].size() == 3)
      depth = Number((*box)["fields"]["size"][2], depth);
    (*box)["fields"]["size"] = OrderedJson::array({sized(width), sized(height), depth});
  }
  if (o == _roots[index]) return true;
  Commit({RootChange{index, _roots[index], o}});
  return true;
}

// Takes the new angle itself, not a change to the old one, and brings it to above -180 and up to
// 180: 200 rounds to 195 and is stored as -165.
bool LevelDocument::Rotate(size_t index, double degrees, std::string& why) {
  if (!IsPiece(index, why)) return false;
  OrderedJson o = _roots[index];
  auto rot = Vec3(o, "rotation", 0);
  double z = std::round(degrees / kRotationStep) * kRotationStep;
  z = std::fmod(z, 360.0);
  if (z > 180) z -= 360;
  if (z <= -180) z += 360;
  // Turns -0 into 0, so the text does not differ by a sign.
  if (z == 0) z = 0;
  SetVec3(o, "rotation", {rot[0], rot[1], z});
  if (o == _roots[index]) return true;
  Commit({RootChange{index, _roots[index], o}});
  return true;
}

// Deleting the squad also clears the rig's link to it in the same edit, so undo restores both
// together.
bool LevelDocument::Delete(size_t index, std::string& why) {
  if (!IsPiece(index, why)) return false;
  LevelEdit edit{RootChange{index, _roots[index], std::nullopt}};
  if (_palette.KindOf(_roots[index])->kind == "squad")
    if (auto follow = FollowSquad(nullptr)) edit.push_back(*follow);
  Commit(std::move(edit));
  return true;
}

bool LevelDocument::SetTheme(const std::string& name, std::string& why) {
  const LevelTheme* theme = _palette.Theme(name);
  if (!theme) {
    why = "no theme called \"" + name + "\"";
    return false;
  }
  LevelEdit edit;
  // Goes over all roots, the frame's included, since the sky and game controller may be there. The
  // changed ones form one edit; choosing the theme already in use adds nothing to the history.
  for (size_t i = 0; i < _roots.size(); ++i) {
    OrderedJson o = _roots[i];
    ApplyTheme(o, *theme);
    if (o != _roots[i]) edit.push_back(RootChange{i, _roots[i], o});
  }
  if (!edit.empty()) Commit(std::move(edit));
  return true;
}

// The revision goes up here too, not back, so a view that compares numbers sees an undo as a
// change.
bool LevelDocument::Undo() {
  if (!_history.Undo(_roots)) return false;
  ++_revision;
  return true;
}

bool LevelDocument::Redo() {
  if (!_history.Redo(_roots)) return false;
  ++_revision;
  return true;
}

// The squad is asked for before the helicopter, so the user gets one thing to do at a time.
std::string LevelDocument::MissingForPlay() const {
  bool squad = false, helicopter = false;
  for (const auto& p : Pieces()) {
    squad |= p.kind->kind == "squad";
    helicopter |= p.kind->kind == "helicopter";
  }
  if (!squad) return "place the gate and squad first";
  if (!helicopter) return "place the helicopter, where the squad should get to";
  return "";
}
