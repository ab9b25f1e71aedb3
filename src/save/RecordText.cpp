/*
 * Turns the record into JSON text and back. Both directions walk the leaves through VisitRecord:
 * RecordToText writes each leaf's value into a tree, while ReadRecordText checks size, syntax and
 * root type first and then decodes leaf by leaf. The Decode overload is picked by the leaf's type,
 * so a leaf of a new type does not compile until it has one. A refused leaf does not stop the ones
 * after it.
 */
#include "save/RecordText.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "engine/ComponentRegistry.h"
#include "engine/JsonText.h"

namespace {

// A parse error can quote a long token; a log line stays readable.
constexpr size_t kMaxProblemLength = 300;

std::string Cut(std::string line) {
  // A 301-character line becomes its first 297 characters plus three dots, 300 in all.
  if (line.size() > kMaxProblemLength) line = line.substr(0, kMaxProblemLength - 3) + "...";
  return line;
}

bool Decode(const Json& v, int& out, std::string& why) {
  // The comma expression stores the reason first and then yields false; the other Decode overloads
  // refuse the same way.
  if (!v.is_number()) return why = "expected a whole number, got " + ShownForLine(v), false;
  return NumberInRange(v, out, why);
}

bool Decode(const Json& v, bool& out, std::string& why) {
  if (!v.is_boolean()) return why = "expected true or false, got " + ShownForLine(v), false;
  out = v.get<bool>();
  return true;
}

bool Decode(const Json& v, std::vector<int>& out, std::string& why) {
  if (!v.is_array()) return why = "expected a list of whole numbers, got " + ShownForLine(v), false;
  out.clear();
  std::unordered_set<int> seen;
  for (size_t i = 0; i < v.size(); ++i) {
    int n = 0;
    // One bad item refuses the whole list: [3, "x"] fails with a reason that starts "item 1: ",
    // counted from 0.
    if (!Decode(v[i], n, why)) return why = "item " + std::to_string(i) + ": " + why, false;
    // The list says which tutorials were passed; a repeat says nothing more.
    if (seen.insert(n).second) out.push_back(n);
  }
  return true;
}

// A level's stars by its file stem: the stems the editor writes, 0 to 3 stars each.
bool Decode(const Json& v, std::map<std::string, int>& out, std::string& why) {
  if (!v.is_object()) return why = "expected an object of stars by level, got " + ShownForLine(v), false;
  if (v.size() > CustomLevelsData::kMaxLevels)
    return why = std::to_string(v.size()) + " levels, more than the " + std::to_string(CustomLevelsData::kMaxLevels) +
                 " a record keeps", false;
  out.clear();
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& stem = it.key();
    const bool stemOk = !stem.empty() && stem.size() <= 48 && std::all_of(stem.begin(), stem.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!stemOk) return why = "level " + ShownForLine(Json(stem)) + ": not a level file's name", false;
    int stars = 0;
    // The integer test comes first, so 2.5 is refused rather than rounded; one bad entry refuses
    // the whole map.
    if (!it->is_number_integer() || !NumberInRange(*it, stars, why) || stars < 0 || stars > 3)
      return why = "level \"" + stem + "\": expected 0 to 3 stars, got " + ShownForLine(*it), false;
    out[stem] = stars;
  }
  return true;
}

// For the stars map the plain overload below beats this template, so that is the one leaf type
// that can be left out.
template <class T>
bool LeftOut(const T&) {
  return false;
}
// The stars are written only once a level has some, so a record without player levels keeps the
// text every earlier build wrote.
bool LeftOut(const std::map<std::string, int>& stars) { return stars.empty(); }

}  // namespace

std::string RecordSizeRefusal(size_t bytes) {
  // The limit itself still fits: 1048576 bytes pass, 1048577 do not.
  if (bytes <= kMaxRecordTextBytes) return "";
  return "the text is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxRecordTextBytes) +
         " a record may have";
}

std::string RecordToText(const SaveLoadData& data) {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  VisitRecord(data, [&](const char* section, const char* name, const auto& leaf) {
    // LeftOut is asked before root is indexed, because operator[] would create an empty section
    // just by being used.
    if (!LeftOut(leaf.Value())) root[section][name]["Value"] = leaf.Value();
  });
  return root.dump();
}

RecordRead ReadRecordText(const std::string& text, const std::string& source, SaveLoadData& data,
                          std::vector<std::string>& problems) {
  // Checked before parsing, so an oversized text is never turned into a tree.
  if (std::string why = RecordSizeRefusal(text.size()); !why.empty()) {
    problems.push_back(source + ": " + why);
    return RecordRead::Unreadable;
  }
  Json root;
  std::string error;
  if (!ParseJsonText(text, source, root, error)) {
    problems.push_back(Cut(error));
    return RecordRead::Unreadable;
  }
  if (!root.is_object()) {
    problems.push_back(Cut(source + ": expected the record as a JSON object, got " + ShownForLine(root)));
    return RecordRead::Unreadable;
  }

  bool refused = false;
  std::set<std::string> badSections;  // reported once, however many leaves they hold
  VisitRecord(data, [&](const char* section, const char* name, auto& leaf) {
    auto place = root.find(section);
    // A missing section is no refusal, so a text without CustomLevels can still read as Whole.
    if (place == root.end() || badSections.count(section)) return;
    if (!place->is_object()) {
      badSections.insert(section);
      refused = true;
      problems.push_back(Cut(source + ": " + section + ": expected an object, got " + ShownForLine(*place)));
      return;
    }
    std::string path = std::string(section) + "." + name;
    auto member = place->find(name);
    if (member == place->end()) return;
    if (!member->is_object()) {
      refused = true;
      problems.push_back(Cut(source + ": " + path + ": expected an object {\"Value\": ...}, got " + ShownForLine(*member)));
      return;
    }
    auto value = member->find("Value");
    if (value == member->end()) return;
    // Decoded into a local value, because a list can fail after some items were stored; the leaf
    // then keeps its default untouched.
    std::decay_t<decltype(leaf.Value())> decoded{};
    std::string why;
    if (!Decode(*value, decoded, why)) {
      refused = true;
      problems.push_back(Cut(source + ": " + path + ".Value: " + why));
      return;
    }
    leaf.Restore(std::move(decoded));
  });
  return refused ? RecordRead::Partly : RecordRead::Whole;
}
