#pragma once
// Reading the engine's data files (scene files, prefabs, the project file): their text, parsed
// as JSON, within limits that keep a hostile or broken file from crashing, hanging or eating
// memory. Every refusal is one line naming the file and the limit.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::json;

// What one file read from outside may ask for.
namespace ReadLimits {
constexpr size_t kMaxFileBytes = 16u << 20;  // our largest level is about 10 KB
constexpr size_t kMaxPathLength = 1024;      // a whole path, as given
constexpr size_t kMaxNameLength = 255;       // a prefab name or a path inside the assets folder
constexpr int kMaxJsonDepth = 64;            // arrays and objects inside each other
constexpr int kMaxPrefabDepth = 16;          // prefab instances inside prefab instances
// What one scene file (or one prefab) may build, prefab instances counted with all they hold,
// so a file of a few kilobytes cannot multiply into millions of objects.
constexpr size_t kMaxObjects = 20000;
constexpr size_t kMaxComponents = 50000;
constexpr size_t kMaxFieldSets = 100000;  // "fields" and "overrides" entries applied
}  // namespace ReadLimits

// The whole text of the regular file at `path`: false with one line in `error` when the path is
// too long, the file is missing, is not a regular file (a folder, a FIFO, a device) or is larger
// than ReadLimits::kMaxFileBytes. Never blocks on a FIFO.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// JSON text as the engine's data files use it: standard JSON, plus // and /* */ comments. On
// failure `error` is one line naming `source` (or the path) and what was wrong: bad syntax, a key
// given twice in one object, nesting deeper than ReadLimits::kMaxJsonDepth, a number beyond a
// double.
bool ParseJsonText(const std::string& text, const std::string& source, Json& out, std::string& error);
bool ReadJsonFile(const std::string& path, Json& out, std::string& error);

// `text` in double quotes with its control bytes escaped (EscapeControlBytes), so a name holding
// a line break still makes one line.
std::string QuotedForLine(const std::string& text);
// A JSON value as an error line shows it: its text, cut to 80 characters.
std::string ShownForLine(const Json& value);

// Whether `name` may become part of an asset path: letters, digits, '_', '-' and '/', no empty
// segment (so no absolute path), nothing that could climb out of the assets folder, and at most
// ReadLimits::kMaxNameLength characters.
bool IsSafeAssetName(const std::string& name);
// Same for a file path inside the assets folder; also allows '.' inside a segment, never "..".
bool IsSafeAssetPath(const std::string& path);
