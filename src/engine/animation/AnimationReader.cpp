/*
 * Turns the JSON text of a clip or a controller into its data structure, or into null and an error
 * line. ParseClip and ParseController each make a Reader, which parses the text, checks values and
 * tracks the path for errors, and then pass the document to ReadClip or ReadController. A
 * controller is read in dependency order: parameters, bones and clips, then the states whose
 * motions refer to them, then the initial state and the transitions. Playback leans on these
 * checks, for instance on blend points that strictly increase and on state indices that exist.
 */
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"
#include "engine/animation/AnimationData.h"

// The whole file is checked before anything is kept: the first problem stops the read with one
// line "<file>: <where>: <what>". Every count and number is bounded, so a hostile file costs at
// most what its size allows.

namespace {

namespace L = AnimationLimits;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Shown(const Json& v) {
  // Text above 60 characters is cut to 57 plus three dots, so a quoted value takes at most 60 in
  // an error line.
  std::string text = v.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string FloatText(double v) {
  if (std::isnan(v)) return "NaN";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// The path of the value being read, for error lines.
class Reader {
 public:
  explicit Reader(std::string source) : _source(std::move(source)) {}

  // Builds the line from the source, the open scopes and the problem, as in: walk.json: "bones":
  // bone "hip": "rotation": key 2: expected a number. Later calls keep the first line. It returns
  // false so that callers can return it directly; functions that return a pointer discard that
  // false with a trailing ", nullptr".
  bool Fail(const std::string& what) {
    if (error.empty()) {
      error = _source + ": ";
      for (auto& p : _path) error += p + ": ";
      error += what;
    }
    return false;
  }
  // Adds one path segment for as long as it lives. The destructor also runs on early returns, so
  // the path matches the open blocks; Fail must be called while the scope is still open for its
  // segment to appear.
  struct Scope {
    Reader& r;
    Scope(Reader& reader, std::string segment) : r(reader) { r._path.push_back(std::move(segment)); }
    ~Scope() { r._path.pop_back(); }
  };

  bool Parse(const std::string& text, Json& out) {
    // The size is tested before parsing, so an oversized text costs no parse at all.
    if (text.size() > L::kFileBytes)
      return Fail("the file is larger than " + std::to_string(L::kFileBytes) + " bytes");
    try {
      std::string parseError;
      if (!ParseJsonText(text, _source, out, parseError)) {
        // ParseJsonText was given the source name, so its line is taken as it is, without the
        // prefix that Fail would add.
        error = parseError;
        return false;
      }
    } catch (const std::exception& e) {
      return Fail(std::string("not valid JSON: ") + e.what());
    }
    return true;
  }

  // An object holding only `allowed` keys, some of them `required`.
  bool Keys(const Json& v, const char* what, std::initializer_list<const char*> allowed,
            std::initializer_list<const char*> required = {}) {
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported
    // under the spelling the file used.
    if (!v.is_object()) return Fail(std::string("expected ") + what + " (an object), got " + Shown(v));
    for (auto& item : v.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || item.key() == a;
      if (!known) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        return Fail("unknown key " + Quote(item.key()) + " (" + what + " has " + list + ")");
      }
    }
    for (const char* r : required)
      if (!v.contains(r)) return Fail(std::string("missing key ") + Quote(r));
    return true;
  }

  bool Number(const Json& v, double lo, double hi, float& out) {
    if (!v.is_number()) return Fail("expected a number, got " + Shown(v));
    double d = v.get<double>();
    // Both comparisons are false for NaN, so isfinite is what refuses it. The range is tested on
    // the double, and rounding to float comes afterwards.
    if (!std::isfinite(d) || d < lo || d > hi)
      return Fail("expected a number in " + FloatText(lo) + ".." + FloatText(hi) + ", got " + FloatText(d));
    out = static_cast<float>(d);
    return true;
  }
  bool Field(const Json& object, const char* key, double lo, double hi, float& out) {
    auto it = object.find(key);
    // An absent key counts as success and leaves out untouched, so whatever default the caller's
    // struct holds stays in force.
    if (it == object.end()) return true;
    Scope s(*this, Quote(key));
    return Number(*it, lo, hi, out);
  }

  bool Name(const Json& v, std::string& out, const char* what = "a name") {
    if (!v.is_string()) return Fail(std::string("expected ") + what + " (a string), got " + Shown(v));
    return NameText(v.get<std::string>(), out, what);
  }
  bool NameText(const std::string& text, std::string& out, const char* what = "a name") {
    // The length is counted in bytes, and out is written only once the whole text has passed.
    if (text.empty() || text.size() > L::kNameLength)
      return Fail(std::string(what) + " must hold 1.." + std::to_string(L::kNameLength) + " characters");
    // The cast is needed because isalnum has undefined behaviour for a negative char, which bytes
    // above 127 become where char is signed.
    for (char c : text)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ' '))
        return Fail(std::string(what) + " " + Quote(text) + " may only hold letters, digits, ' ', '_', '-' and '.'");
    out = text;
    return true;
  }

  // Checks the container type and its size before the caller loops or reserves, so the limit also
  // caps the work done on the elements. An empty container passes; callers that need at least one
  // element test for it themselves.
  bool Count(const Json& v, size_t limit, const char* what, bool object = false) {
    if (object ? !v.is_object() : !v.is_array())
      return Fail(std::string("expected ") + (object ? "an object" : "an array") + " of " + what + ", got " + Shown(v));
    if (v.size() > limit)
      return Fail(std::string("too many ") + what + ": " + std::to_string(v.size()) + " (at most " +
                  std::to_string(limit) + ")");
    return true;
  }

  std::string error;

 private:
  std::string _source;
  std::vector<std::string> _path;
};

// One declaring type anywhere in the registry is enough; it says nothing about which components
// the animated object carries. Component types must be registered before a clip with events is
// read, or its operations are refused.
bool OperationDeclared(const std::string& name) {
  auto& registry = ComponentRegistry::Instance();
  for (auto& typeName : registry.Names())
    if (const ComponentType* t = registry.Find(typeName); t && t->FindOperation(name)) return true;
  return false;
}

// Fills one track. Times lie in 0..length and strictly increase, and each component of the value
// lies in -maxValue..maxValue. The caller passes the limit, so rotation and position share this
// code with different bounds.
bool ReadKeys(Reader& r, const Json& list, float length, double maxValue, std::vector<AnimationKey>& out) {
  if (!r.Count(list, L::kKeysPerTrack, "keys [time, x, y, z]")) return false;
  if (list.empty()) return r.Fail("expected at least one key [time, x, y, z]");
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    Reader::Scope s(r, "key " + std::to_string(i));
    const Json& k = list[i];
    if (!k.is_array() || k.size() != 4) return r.Fail("expected a key [time, x, y, z], got " + Shown(k));
    AnimationKey key;
    if (!r.Number(k[0], 0.0, length, key.time)) return false;
    // The times are compared after rounding to float, so two that differ only as doubles count as
    // equal and are refused.
    if (!out.empty() && key.time <= out.back().time)
      return r.Fail("key times must increase (" + FloatText(key.time) + " after " + FloatText(out.back().time) + ")");
    for (int c = 0; c < 3; ++c)
      if (!r.Number(k[static_cast<size_t>(c) + 1], -maxValue, maxValue, key.value[c])) return false;
    out.push_back(key);
  }
  return true;
}

ClipRef ReadClip(Reader& r, const Json& doc, const std::string& source) {
  // The length is read first because key and event times are checked against it, and "loop" is
  // read before "events" because it decides what happens to an event at the very end.
  if (!r.Keys(doc, "a clip", {"length", "loop", "bones", "events"}, {"length"})) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->source = source;
  {
    Reader::Scope s(r, "\"length\"");
    if (!r.Number(doc["length"], 0.01, L::kMaxLength, clip->length)) return nullptr;
  }
  if (auto it = doc.find("loop"); it != doc.end()) {
    if (!it->is_boolean()) return r.Fail("\"loop\": expected true or false, got " + Shown(*it)), nullptr;
    clip->loop = it->get<bool>();
  }
  if (auto it = doc.find("bones"); it != doc.end()) {
    Reader::Scope s(r, "\"bones\"");
    if (!r.Count(*it, L::kBones, "bones", true)) return nullptr;
    for (auto& [name, track] : it->items()) {
      Reader::Scope b(r, "bone " + Quote(name));
      BoneTrack t;
      if (!r.NameText(name, t.bone, "a bone name")) return nullptr;
      // Both tracks are optional, so a bone may be listed with no keys at all. A track that is
      // present must hold at least one key.
      if (!r.Keys(track, "a bone track", {"rotation", "position"})) return nullptr;
      if (auto k = track.find("rotation"); k != track.end()) {
        Reader::Scope ks(r, "\"rotation\"");
        if (!ReadKeys(r, *k, clip->length, L::kMaxAngle, t.rotation)) return nullptr;
      }
      if (auto k = track.find("position"); k != track.end()) {
        Reader::Scope ks(r, "\"position\"");
        if (!ReadKeys(r, *k, clip->length, L::kMaxOffset, t.position)) return nullptr;
      }
      clip->tracks.push_back(std::move(t));
    }
  }
  if (auto it = doc.find("events"); it != doc.end()) {
    Reader::Scope s(r, "\"events\"");
    if (!r.Count(*it, L::kEvents, "events {\"time\": t, \"operation\": name}")) return nullptr;
    for (size_t i = 0; i < it->size(); ++i) {
      Reader::Scope e(r, "event " + std::to_string(i));
      const Json& ev = (*it)[i];
      if (!r.Keys(ev, "an event", {"time", "operation"}, {"time", "operation"})) return nullptr;
      ClipEvent event;
      {
        Reader::Scope f(r, "\"time\"");
        if (!r.Number(ev["time"], 0.0, clip->length, event.time)) return nullptr;
      }
      Reader::Scope f(r, "\"operation\"");
      if (!r.Name(ev["operation"], event.operation, "an operation name")) return nullptr;
      if (!OperationDeclared(event.operation))
        return r.Fail("unknown operation " + Quote(event.operation) + " (no component type declares it)"), nullptr;
      // In a loop the end is the next start.
      if (clip->loop && event.time >= clip->length) event.time = 0.0f;
      // In a looping clip of length 2, an event written at 2 is stored at 0, so stored times of a
      // looping clip stay below its length.
      clip->events.push_back(event);
    }
    // Sorting comes after the wrap to 0, which can move the last event to the front. The stable
    // sort keeps events with equal times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

// What a controller file names, while it is being read.
struct ControllerContext {
  // Refers to the controller under construction, so a parameter can be looked up as soon as it has
  // been pushed.
  AnimatorController& controller;
  // Pairs the name used inside the controller file with the loaded clip. Motions take their
  // ClipRef from here, so two motions that name the same clip share it.
  std::vector<std::pair<std::string, ClipRef>> clips;
  const ControllerParameter* Parameter(const std::string& name) const {
    for (auto& p : controller.parameters)
      if (p.name == name) return &p;
    return nullptr;
  }
};

bool ReadParameterName(Reader& r, const Json& v, const ControllerContext& c, bool floatOnly, std::string& out) {
  if (!r.Name(v, out, "a parameter name")) return false;
  const ControllerParameter* p = c.Parameter(out);
  if (!p) return r.Fail("unknown parameter " + Quote(out));
  // Triggers are refused because they carry no value. Variants may follow an int or a float, while
  // blends and playback speeds pass floatOnly and need a float.
  if (p->type == ParameterType::Trigger || (floatOnly && p->type != ParameterType::Float))
    return r.Fail("parameter " + Quote(out) + " must be " + (floatOnly ? "a float" : "an int or a float"));
  return true;
}

// Reads the fields that Animator::Rate combines as speed times the parameter clamped to min..max.
// States and clip motions share it; the key list each caller passes to Keys must include these
// four names.
bool ReadSpeed(Reader& r, const Json& v, const ControllerContext& c, PlaybackSpeed& out) {
  if (!r.Field(v, "speed", 0.0, L::kMaxSpeed, out.speed)) return false;
  if (auto it = v.find("speedParameter"); it != v.end()) {
    Reader::Scope s(r, "\"speedParameter\"");
    if (!ReadParameterName(r, *it, c, true, out.parameter)) return false;
  }
  if (!r.Field(v, "speedMin", 0.0, L::kMaxSpeed, out.min) || !r.Field(v, "speedMax", 0.0, L::kMaxSpeed, out.max))
    return false;
  // Checked after both fields, since either one may have kept its default, and the clamp in Rate
  // needs an ordered range.
  if (out.min > out.max) return r.Fail("\"speedMin\" is above \"speedMax\"");
  return true;
}

// Declared ahead because ReadChoices and ReadMotion call each other: a choice holds a motion,
// which may hold further choices.
bool ReadMotion(Reader& r, const Json& v, ControllerContext& c, int depth, Motion& out);

bool ReadChoices(Reader& r, const Json& list, ControllerContext& c, int depth, const char* what, Motion& out) {
  if (!r.Count(list, L::kChoices, what)) return false;
  if (list.empty()) return r.Fail(std::string("expected at least one of ") + what);
  for (size_t i = 0; i < list.size(); ++i) {
    Reader::Scope s(r, "[" + std::to_string(i) + "]");
    const Json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2) return r.Fail(std::string("expected [value, motion], got ") + Shown(pair));
    Motion::Choice choice;
    if (!r.Number(pair[0], -L::kMaxParameter, L::kMaxParameter, choice.value)) return false;
    // Values are compared as floats, so two that round to the same float clash. For a blend this,
    // with the order check below, makes the points strictly increase, so BlendWeight never divides
    // by zero. Variants may stand in any order: 3, 1, 2 is fine there but refused in a blend.
    for (auto& other : out.choices)
      if (other.value == choice.value) return r.Fail("the value " + FloatText(choice.value) + " appears twice");
    if (out.kind == Motion::Kind::Blend && !out.choices.empty() && choice.value < out.choices.back().value)
      return r.Fail("blend points must increase");
    choice.motion = std::make_unique<Motion>();
    // Each level adds one to depth, which bounds the recursion here and in the later walks over
    // the finished motion tree.
    if (!ReadMotion(r, pair[1], c, depth + 1, *choice.motion)) return false;
    out.choices.push_back(std::move(choice));
  }
  return true;
}

bool ReadMotion(Reader& r, const Json& v, ControllerContext& c, int depth, Motion& out) {
  // A state's own motion is level 1, so nesting is accepted up to and including kMotionDepth.
  if (depth > L::kMotionDepth) return r.Fail("motions nest deeper than " + std::to_string(L::kMotionDepth) + " levels");
  // Resolves a name against the clips this controller listed and makes out a clip motion. The
  // short string form and the object form both end here.
  auto clipNamed = [&](const Json& name) {
    std::string n;
    if (!r.Name(name, n, "a clip name")) return false;
    for (auto& [clipName, clip] : c.clips)
      if (clipName == n) {
        out.kind = Motion::Kind::Clip;
        out.clip = clip;
        return true;
      }
    return r.Fail("unknown clip " + Quote(n));
  };
  if (v.is_string()) return clipNamed(v);
  if (!v.is_object()) return r.Fail("expected a motion (a clip name or an object), got " + Shown(v));
  // Counting the kind keys before Keys runs gives a motion with two kinds, or none, a clear
  // message instead of an unknown-key one.
  int kinds = int(v.contains("clip")) + int(v.contains("variants")) + int(v.contains("blend"));
  if (kinds != 1) return r.Fail("a motion has exactly one of \"clip\", \"variants\", \"blend\"");
  if (v.contains("clip")) {
    if (!r.Keys(v, "a clip motion", {"clip", "speed", "speedParameter", "speedMin", "speedMax"})) return false;
    Reader::Scope s(r, "\"clip\"");
    return clipNamed(v["clip"]) && ReadSpeed(r, v, c, out.speed);
  }
  // The kind key holds the name of the driving parameter and the list key holds the pairs, as in
  // {"blend": "pace", "points": [[0, "walk"], [4, "run"]]}, with "choices" in place of "points"
  // for variants.
  bool variants = v.contains("variants");
  const char* kindKey = variants ? "variants" : "blend";
  const char* listKey = variants ? "choices" : "points";
  if (!r.Keys(v, variants ? "a variants motion" : "a blend motion", {kindKey, listKey}, {kindKey, listKey}))
    return false;
  // Set before ReadChoices, which reads the kind to decide whether the values must increase.
  out.kind = variants ? Motion::Kind::Variants : Motion::Kind::Blend;
  {
    Reader::Scope s(r, Quote(kindKey));
    if (!ReadParameterName(r, v[kindKey], c, !variants, out.parameter)) return false;
  }
  Reader::Scope s(r, Quote(listKey));
  return ReadChoices(r, v[listKey], c, depth, variants ? "choices [value, motion]" : "points [value, motion]", out);
}

// Walks the motion tree down to its clips and refuses one with a track for a bone the controller
// does not list. The clip pointer can be followed without a test because ReadController stops at a
// clip that fails to load. Clips that no state uses are not checked.
bool CheckBones(Reader& r, const Motion& m, const AnimatorController& controller) {
  if (m.kind == Motion::Kind::Clip) {
    for (auto& t : m.clip->tracks)
      if (controller.FindBone(t.bone) < 0)
        return r.Fail("clip " + Quote(m.clip->source) + " keys unknown bone " + Quote(t.bone) +
                      " (not in the controller's \"bones\")");
    return true;
  }
  for (auto& choice : m.choices)
    if (!CheckBones(r, *choice.motion, controller)) return false;
  return true;
}

int IndexOfState(const AnimatorController& c, const std::string& name) { return c.FindState(name); }

ControllerRef ReadController(Reader& r, const Json& doc, const std::string& source,
                             const AnimationReader::ClipLoader& loadClip) {
  if (!r.Keys(doc, "a controller", {"parameters", "bones", "clips", "initial", "states", "transitions"},
              {"states", "initial"}))
    return nullptr;
  auto controller = std::make_shared<AnimatorController>();
  controller->source = source;
  // Holds a reference to the controller, so it must not outlive this function; the clip names in
  // it are needed only while reading.
  ControllerContext c{*controller, {}};

  if (auto it = doc.find("parameters"); it != doc.end()) {
    Reader::Scope s(r, "\"parameters\"");
    if (!r.Count(*it, L::kParameters, "parameters", true)) return nullptr;
    for (auto& [name, type] : it->items()) {
      Reader::Scope p(r, "parameter " + Quote(name));
      ControllerParameter parameter;
      if (!r.NameText(name, parameter.name, "a parameter name")) return nullptr;
      // A value that is not a string becomes empty text, matches none of the three words and so
      // ends in the same error as a wrong word.
      std::string t = type.is_string() ? type.get<std::string>() : "";
      if (t == "trigger") parameter.type = ParameterType::Trigger;
      else if (t == "int") parameter.type = ParameterType::Int;
      else if (t == "float") parameter.type = ParameterType::Float;
      else return r.Fail("expected \"trigger\", \"int\" or \"float\", got " + Shown(type)), nullptr;
      controller->parameters.push_back(parameter);
    }
  }
  if (auto it = doc.find("bones"); it != doc.end()) {
    Reader::Scope s(r, "\"bones\"");
    if (!r.Count(*it, L::kBones, "bones")) return nullptr;
    for (size_t i = 0; i < it->size(); ++i) {
      Reader::Scope b(r, "[" + std::to_string(i) + "]");
      std::string bone;
      if (!r.Name((*it)[i], bone, "a bone name")) return nullptr;
      // A bone's position in this list is the index FindBone returns, which always gives the first
      // match, so a repeated name could never be reached.
      if (controller->FindBone(bone) >= 0) return r.Fail("bone " + Quote(bone) + " appears twice"), nullptr;
      controller->bones.push_back(bone);
    }
  }
  if (auto it = doc.find("clips"); it != doc.end()) {
    Reader::Scope s(r, "\"clips\"");
    if (!r.Count(*it, L::kClips, "clips", true)) return nullptr;
    for (auto& [name, path] : it->items()) {
      Reader::Scope p(r, "clip " + Quote(name));
      std::string clipName;
      if (!r.NameText(name, clipName, "a clip name")) return nullptr;
      if (!path.is_string() || !IsSafeAssetPath(path.get<std::string>()))
        return r.Fail("expected a file path inside the assets folder, got " + Shown(path)), nullptr;
      std::string clipError;
      // An empty loader yields null, so a controller that lists clips then fails with the general
      // message below.
      ClipRef clip = loadClip ? loadClip(path.get<std::string>(), clipError) : nullptr;
      // The clip's own error line is placed behind this controller's path, so the message shows
      // both the entry and the fault in the clip file.
      if (!clip) return r.Fail(clipError.empty() ? "cannot load the clip" : clipError), nullptr;
      c.clips.emplace_back(clipName, clip);
    }
  }
  {
    Reader::Scope s(r, "\"states\"");
    const Json& states = doc["states"];
    if (!r.Count(states, L::kStates, "states", true)) return nullptr;
    if (states.empty()) return r.Fail("expected at least one state"), nullptr;
    // Names first, so the order of states in the file does not matter.
    for (auto& item : states.items()) {
      ControllerState state;
      Reader::Scope st(r, "state " + Quote(item.key()));
      if (!r.NameText(item.key(), state.name, "a state name")) return nullptr;
      controller->states.push_back(std::move(state));
    }
    size_t i = 0;
    for (auto& item : states.items()) {
      Reader::Scope st(r, "state " + Quote(item.key()));
      // The index pairs this pass with the names pushed by the first, as both walk the same object
      // in the same order. The vector no longer grows here, so the reference stays valid.
      ControllerState& state = controller->states[i++];
      if (!r.Keys(item.value(), "a state", {"motion", "speed", "speedParameter", "speedMin", "speedMax"}, {"motion"}))
        return nullptr;
      if (!ReadSpeed(r, item.value(), c, state.speed)) return nullptr;
      Reader::Scope m(r, "\"motion\"");
      if (!ReadMotion(r, item.value()["motion"], c, 1, state.motion)) return nullptr;
      // Runs once the state's motion is complete, and needs the bone list read earlier.
      if (!CheckBones(r, state.motion, *controller)) return nullptr;
    }
  }
  {
    Reader::Scope s(r, "\"initial\"");
    std::string initial;
    if (!r.Name(doc["initial"], initial, "a state name")) return nullptr;
    // Stored as an index, so playback never searches by name. States must not be reordered after
    // this.
    controller->initialState = IndexOfState(*controller, initial);
    if (controller->initialState < 0) return r.Fail("unknown state " + Quote(initial)), nullptr;
  }
  if (auto it = doc.find("transitions"); it != doc.end()) {
    Reader::Scope s(r, "\"transitions\"");
    if (!r.Count(*it, L::kTransitions, "transitions")) return nullptr;
    for (size_t i = 0; i < it->size(); ++i) {
      Reader::Scope t(r, "transition " + std::to_string(i));
      const Json& tj = (*it)[i];
      if (!r.Keys(tj, "a transition", {"from", "trigger", "to", "fade"}, {"trigger", "to"})) return nullptr;
      Transition transition;
      // Turns a name into a state index. When the name is unknown, out is left at -1 and the false
      // from Fail becomes the result.
      auto stateNamed = [&](const Json& v, int& out) {
        std::string name;
        if (!r.Name(v, name, "a state name")) return false;
        out = IndexOfState(*controller, name);
        return out >= 0 || r.Fail("unknown state " + Quote(name));
      };
      // When "from" is absent the list stays empty, which FireTransitions takes as any state. An
      // empty array is therefore refused below, as it would otherwise mean the same.
      if (auto from = tj.find("from"); from != tj.end()) {
        Reader::Scope f(r, "\"from\"");
        if (!r.Count(*from, L::kStates, "state names")) return nullptr;
        for (auto& name : *from) {
          int index = 0;
          if (!stateNamed(name, index)) return nullptr;
          transition.from.push_back(index);
        }
        if (transition.from.empty()) return r.Fail("expected at least one state (leave \"from\" out for any)"), nullptr;
      }
      {
        Reader::Scope f(r, "\"trigger\"");
        if (!r.Name(tj["trigger"], transition.trigger, "a trigger name")) return nullptr;
        // The name must be declared among the parameters and be a trigger; an int or a float
        // cannot start a transition.
        const ControllerParameter* p = c.Parameter(transition.trigger);
        if (!p) return r.Fail("unknown trigger " + Quote(transition.trigger)), nullptr;
        if (p->type != ParameterType::Trigger)
          return r.Fail("parameter " + Quote(transition.trigger) + " is not a trigger"), nullptr;
      }
      {
        Reader::Scope f(r, "\"to\"");
        if (!stateNamed(tj["to"], transition.to)) return nullptr;
      }
      if (!r.Field(tj, "fade", 0.0, L::kMaxFade, transition.fade)) return nullptr;
      controller->transitions.push_back(std::move(transition));
    }
  }
  return controller;
}

}  // namespace

// Linear search, with -1 for no match. The result is the position in states, which is the index
// kept in the initial state and the transitions.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i] == name) return static_cast<int>(i);
  return -1;
}

ClipRef AnimationReader::ParseClip(const std::string& text, const std::string& source, std::string& error) {
  Reader r(source);
  Json doc;
  ClipRef clip = r.Parse(text, doc) ? ReadClip(r, doc, source) : nullptr;
  // Assigned on success as well, which clears any text the caller had left in error.
  error = r.error;
  return clip;
}

ControllerRef AnimationReader::ParseController(const std::string& text, const std::string& source,
                                               ClipLoader loadClip, std::string& error) {
  Reader r(source);
  Json doc;
  // The loader is called while this runs, so a controller is returned only after each clip it
  // lists has loaded.
  ControllerRef controller = r.Parse(text, doc) ? ReadController(r, doc, source, loadClip) : nullptr;
  error = r.error;
  return controller;
}
