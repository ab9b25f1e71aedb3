/*
 * Reads the palette text into pieces, themes, frame and grid, and tells which piece a level object
 * is. Load hands the file's text to LoadText, which builds pieces and themes aside and replaces
 * the held ones only once they pass its checks. Find, Theme and KindOf return pointers into those
 * lists, so a later successful load makes them stale.
 */
#include "editor/EditorPalette.h"

#include "engine/JsonText.h"

bool EditorPalette::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  return LoadText(text, path, error);
}

bool EditorPalette::LoadText(const std::string& text, const std::string& source, std::string& error) {
  Json checked;  // the engine's reader holds the limits (depth, repeated keys)
  if (!ParseJsonText(text, source, checked, error)) return false;
  // Parsed again as OrderedJson, which keeps keys in file order; the flags turn parse exceptions
  // off and allow comments.
  OrderedJson doc = OrderedJson::parse(text, nullptr, false, true);
  auto bad = [&](const std::string& what) {
    error = source + ": " + what;
    return false;
  };
  if (!doc.is_object() || !doc.contains("pieces") || !doc["pieces"].is_array()) return bad("expected an object with \"pieces\"");
  if (!doc.contains("frame") || !doc["frame"].is_array()) return bad("expected \"frame\", a list of objects");
  if (!doc.contains("themes") || !doc["themes"].is_object() || doc["themes"].empty()) return bad("expected \"themes\"");
  std::vector<PieceTemplate> pieces;
  for (const auto& p : doc["pieces"]) {
    PieceTemplate t;
    // match must hold exactly one entry because KindOf reads only the first.
    if (!p.is_object() || !p.contains("kind") || !p["kind"].is_string() || !p.contains("object") || !p["object"].is_object() ||
        !p.contains("match") || !p["match"].is_object() || p["match"].size() != 1)
      return bad("a piece needs \"kind\", \"match\" and \"object\"");
    t.kind = p["kind"];
    t.label = p.value("label", t.kind);
    t.match = p["match"];
    t.resize = p.contains("resize") && p["resize"].is_string() ? p["resize"].get<std::string>() : "";
    t.unique = p.value("unique", false);
    t.keepIds = p.value("keepIds", false);
    t.object = p["object"];
    // A missing or malformed size is no error; the template keeps 1 by 1.
    if (p.contains("size") && p["size"].is_array() && p["size"].size() == 2 && p["size"][0].is_number() &&
        p["size"][1].is_number()) {
      t.width = p["size"][0];
      t.height = p["size"][1];
    }
    pieces.push_back(std::move(t));
  }
  std::vector<LevelTheme> themes;
  for (const auto& [name, t] : doc["themes"].items()) {
    if (!t.is_object() || !t.contains("sky") || !t.contains("ground")) return bad("theme \"" + name + "\" needs sky and ground");
    themes.push_back({name, t["sky"], t["ground"]});
  }
  _pieces = std::move(pieces);
  _themes = std::move(themes);
  _frame = doc["frame"];
  // A missing, zero or negative grid leaves the step already held, 0.5 at first.
  if (doc.contains("grid") && doc["grid"].is_number() && doc["grid"].get<double>() > 0) _grid = doc["grid"];
  return true;
}

const PieceTemplate* EditorPalette::Find(const std::string& kind) const {
  for (const auto& p : _pieces)
    if (p.kind == kind) return &p;
  return nullptr;
}

const LevelTheme* EditorPalette::Theme(const std::string& name) const {
  for (const auto& t : _themes)
    if (t.name == name) return &t;
  return nullptr;
}

// Pieces are tried in palette order and the first match wins, so a narrow rule must stand before a
// wider one.
const PieceTemplate* EditorPalette::KindOf(const OrderedJson& object) const {
  if (!object.is_object()) return nullptr;
  for (const auto& p : _pieces) {
    const std::string key = p.match.begin().key();
    const OrderedJson& value = p.match.begin().value();
    if (!value.is_string()) continue;
    const std::string want = value;
    if (key == "prefab") {
      if (object.contains("prefab") && object["prefab"] == want) return &p;
    } else if (key == "name") {
      // rfind at position 0 tests for a prefix: "Wall" matches "Wall 3" but not "Old Wall".
      // Objects with a prefab key are not told by name.
      if (object.contains("name") && object["name"].is_string() && object["name"].get<std::string>().rfind(want, 0) == 0 &&
          !object.contains("prefab"))
        return &p;
    } else if (key == "component" && object.contains("components") && object["components"].is_array()) {
      for (const auto& c : object["components"])
        if (c.is_object() && c.contains("type") && c["type"] == want) return &p;
    }
  }
  return nullptr;
}
