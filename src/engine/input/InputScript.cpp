#include "engine/input/InputScript.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "engine/EscapedText.h"
#include "engine/ShortestNumber.h"

namespace {
// Parses a finite float; false for anything else.
bool ParseFloat(const std::string& token, float& out) {
  // stof throws on text that is no number or out of range, but accepts a numeric prefix: "1.5px"
  // gives 1.5 with `used` at 3 of 5 characters, so the length check refuses it. "nan" and "inf"
  // parse and are stopped by isfinite. `out` changes only on success.
  try {
    size_t used = 0;
    float v = std::stof(token, &used);
    if (used != token.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// Takes plain digits only, so a sign is refused, and at most seven of them, so stol cannot
// overflow. Zero passes here; Parse rejects it.
bool ParseCount(const std::string& token, long& out) {
  if (token.empty()) return false;
  for (char c : token)
    if (c < '0' || c > '9') return false;
  if (token.size() > 7) return false;  // a script longer than ten million frames is a typo
  out = std::stol(token);
  return true;
}

// Screens and positions in pixels are at most this big (the widest window is 16384).
constexpr float kMaxPixels = 1e6f;

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

// A line of the script as an error shows it: one line, and not the whole of a huge one.
std::string Shown(const std::string& text) {
  // Cut after escaping: a line of control bytes is four times longer once escaped.
  std::string shown = EscapeControlBytes(text.substr(0, 81));
  return "'" + (shown.size() > 80 ? shown.substr(0, 77) + "..." : shown) + "'";
}

// World points are at most this far from the origin (the levels span a few hundred units).
constexpr float kMaxWorld = 1e6f;
// An element's path is at most this long.
constexpr size_t kMaxElementPath = 1000;

// One frame as a script line (no newline).
std::string FrameLine(const InputFrame& f) {
  std::ostringstream out;
  out << std::setprecision(9) << (f.held ? 1 : 0) << " " << f.position.x << " " << f.position.y;
  if (f.deltaTime > 0) out << " " << f.deltaTime;
  const PressPlace& p = f.place;
  if (p.kind == PressPlace::Kind::World)
    out << " world " << ShortestText(p.world.x) << " " << ShortestText(p.world.y) << " " << ShortestText(p.world.z);
  else if (p.kind == PressPlace::Kind::Element)
    out << " ui " << p.element << " " << ShortestText(p.onElement.x) << " " << ShortestText(p.onElement.y);
  if (f.back) out << " back";
  return out.str();
}

std::string Header(const Vector2& screenSize, const Vector2& offset = Vector2(0.0f)) {
  std::ostringstream out;
  out << "# Holeway input script (docs/input-scripts.md): HELD X Y [STEP] [world X Y Z | ui PATH U V] [back]\n";
  out << std::setprecision(9);
  if (screenSize.x > 0) out << "screen " << screenSize.x << " " << screenSize.y << "\n";
  if (offset != Vector2(0.0f)) out << "offset " << offset.x << " " << offset.y << "\n";
  return out.str();
}

// A place's words after its keyword ("world" or "ui"); false with `what` set when they are wrong.
bool ParsePlace(const std::vector<std::string>& words, PressPlace& place, std::string& what) {
  if (words[0] == "world") {
    if (words.size() != 4 || !ParseFloat(words[1], place.world.x) || !ParseFloat(words[2], place.world.y) ||
        !ParseFloat(words[3], place.world.z))
      return what = "expected 'world X Y Z' with three numbers", false;
    for (float v : {place.world.x, place.world.y, place.world.z})
      if (!InRange(v, -kMaxWorld, kMaxWorld))
        return what = "a world point must be within " + std::to_string(int(kMaxWorld)) + " units of the origin", false;
    place.kind = PressPlace::Kind::World;
    return true;
  }
  if (words.size() != 4 || !ParseFloat(words[2], place.onElement.x) || !ParseFloat(words[3], place.onElement.y))
    return what = "expected 'ui PATH U V' with U and V from 0 to 1", false;
  if (!InRange(place.onElement.x, 0, 1) || !InRange(place.onElement.y, 0, 1))
    return what = "the point on the element must be from 0 to 1 across and up", false;
  if (words[1].size() > kMaxElementPath)
    return what = "the element's path is longer than " + std::to_string(kMaxElementPath) + " characters", false;
  place.kind = PressPlace::Kind::Element;
  place.element = words[1];
  return true;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& sourceName,
                                              std::string& error) {
  InputScript script;
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  // Split by hand, as getline and >> would (a solution has thousands of lines, and string
  // streams made the parse a tenth of a headless run's start-up).
  std::vector<std::string> tokens;
  for (size_t at = 0; at < text.size();) {
    size_t lineEnd = std::min(text.find('\n', at), text.size());
    line.assign(text, at, lineEnd - at);
    at = lineEnd + 1;
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    tokens.clear();
    // Eleven words are enough to tell every line apart; a huge line is not split further.
    for (size_t i = 0; tokens.size() < 11;) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      if (i == line.size()) break;
      size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      tokens.emplace_back(line, start, i - start);
    }
    if (tokens.empty()) continue;

    if (tokens[0] == "screen" || tokens[0] == "offset") {
      const bool isScreen = tokens[0] == "screen";
      Vector2& value = isScreen ? script.screenSize : script.offset;
      if (!script.frames.empty()) return fail("'" + tokens[0] + "' must come before the first frame");
      if (tokens.size() != 3 || !ParseFloat(tokens[1], value.x) || !ParseFloat(tokens[2], value.y))
        return fail(isScreen ? "expected 'screen WIDTH HEIGHT'" : "expected 'offset X Y' in pixels");
      if (isScreen && (!InRange(value.x, 1, kMaxPixels) || !InRange(value.y, 1, kMaxPixels)))
        return fail("expected 'screen WIDTH HEIGHT', positive numbers from 1 to " + std::to_string(int(kMaxPixels)));
      if (!isScreen && (!InRange(value.x, -kMaxPixels, kMaxPixels) || !InRange(value.y, -kMaxPixels, kMaxPixels)))
        return fail("an offset must be within " + std::to_string(int(kMaxPixels)) + " pixels");
      continue;
    }

    long repeat = 1;
    size_t first = 0;
    if (tokens[0].size() > 1 && tokens[0].back() == 'x') {
      if (!ParseCount(tokens[0].substr(0, tokens[0].size() - 1), repeat) || repeat < 1)
        return fail("bad repeat count " + Shown(tokens[0]));
      first = 1;
    }
    InputFrame frame;
    if (tokens.size() > first + 3 && tokens.back() == "back") {
      frame.back = true;
      tokens.pop_back();
    }
    // The place, if any, follows the pixel and its step.
    size_t end = tokens.size();
    for (size_t i = first + 3; i < tokens.size(); ++i)
      if (tokens[i] == "world" || tokens[i] == "ui") {
        end = i;
        std::string what;
        if (!ParsePlace({tokens.begin() + static_cast<long>(i), tokens.end()}, frame.place, what))
          return fail(what + ", got " + Shown(line));
        break;
      }
    size_t n = end - first;
    if (n != 3 && n != 4) return fail("expected 'HELD X Y [STEP]', got " + Shown(line));
    const std::string& held = tokens[first];
    if (held != "0" && held != "1") return fail("held must be 0 or 1, got " + Shown(held));
    frame.held = held == "1";
    if (!ParseFloat(tokens[first + 1], frame.position.x) || !ParseFloat(tokens[first + 2], frame.position.y))
      return fail("bad position in " + Shown(line));
    // Bounded, so scaling to the replay's screen stays finite.
    if (!InRange(frame.position.x, -kMaxPixels, kMaxPixels) || !InRange(frame.position.y, -kMaxPixels, kMaxPixels))
      return fail("a position must be within " + std::to_string(int(kMaxPixels)) + " pixels of the origin, got " +
                  Shown(line));
    if (n == 4) {
      if (!ParseFloat(tokens[first + 3], frame.deltaTime) || frame.deltaTime <= 0 || frame.deltaTime > 1)
        return fail("frame step must be a number of seconds in (0, 1], got " + Shown(tokens[first + 3]));
    }
    if (script.frames.size() + static_cast<size_t>(repeat) > kMaxFrames)
      return fail("the script is longer than " + std::to_string(kMaxFrames) + " frames");
    script.frames.insert(script.frames.end(), static_cast<size_t>(repeat), frame);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::string shown = EscapeControlBytes(path);
  std::error_code ec;
  // A folder, a FIFO or a device is refused before it is opened: reading one could block.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = shown + ": no input script there (not a regular file)";
    return std::nullopt;
  }
  // On an error file_size returns the largest possible value, so a file whose size cannot be read
  // is refused here as well.
  if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
    error = shown + ": the input script is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream file(path);
  if (!file) {
    error = shown + ": cannot open the input script";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str(), shown, error);
}

std::string InputScript::ToText() const {
  std::string out = Header(screenSize, offset);
  // Runs of equal frames are written once with a repeat count.
  for (size_t i = 0; i < frames.size();) {
    size_t j = i + 1;
    auto same = [](const InputFrame& a, const InputFrame& b) {
      return a.held == b.held && a.position == b.position && a.deltaTime == b.deltaTime && a.back == b.back &&
             a.place == b.place;
    };
    while (j < frames.size() && same(frames[i], frames[j])) ++j;
    if (j - i > 1) out += std::to_string(j - i) + "x ";
    out += FrameLine(frames[i]) + "\n";
    i = j;
  }
  return out;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
  std::ofstream file(path, std::ios::trunc);
  if (file) file << ToText();
  if (!file) {
    error = EscapeControlBytes(path) + ": cannot write the input script";
    return false;
  }
  return true;
}

InputScriptWriter::~InputScriptWriter() {
  if (_fd >= 0) close(_fd);
}

bool InputScriptWriter::Open(const std::string& path, const Vector2& screenSize, std::string& error) {
  _path = EscapeControlBytes(path);
  _whole = 0;
  _fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (_fd < 0) return error = _path + ": cannot write the input script (" + std::strerror(errno) + ")", false;
  return Write(Header(screenSize), error);
}

bool InputScriptWriter::Append(const InputFrame& frame, std::string& error) {
  return Write(FrameLine(frame) + "\n", error);
}

bool InputScriptWriter::Write(const std::string& text, std::string& error) {
  if (_fd < 0) return error = _path + ": the input script is not open", false;
  // Straight to the file: a run killed half way keeps every frame it played.
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(_fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A disk that filled in the middle of a line: the file ends on the last whole one.
      bool cut = ftruncate(_fd, static_cast<off_t>(_whole)) == 0;
      close(_fd);
      _fd = -1;
      error = _path + ": writing the input script failed (is the disk full?)";
      if (!cut) error += "; its last line may be cut short";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  _whole += static_cast<long long>(text.size());
  return true;
}

bool InputScriptWriter::Close(std::string& error) {
  if (_fd < 0) return true;
  bool ok = close(_fd) == 0;
  _fd = -1;
  if (!ok) error = _path + ": writing the input script failed (is the disk full?)";
  return ok;
}

InputFrame InputScript::FrameAt(size_t index, const Vector2& screen, const PressPlacer* placer) const {
  InputFrame f;
  if (index < frames.size()) {
    f = frames[index];
  } else if (!frames.empty()) {
    f.position = frames.back().position;
    f.place = frames.back().place;  // released over what it last pressed
  }
  if (screenSize.x > 0 && screenSize.y > 0 && screen.x > 0 && screen.y > 0)
    f.position = f.position / screenSize * screen;
  std::optional<Vector2> placed;
  if (placer && f.place.kind == PressPlace::Kind::World) placed = placer->ScreenPointOf(f.place.world);
  if (placer && f.place.kind == PressPlace::Kind::Element) placed = placer->ScreenPointOn(f.place.element, f.place.onElement);
  // A place shown where the pixel is means the recorded pixel: a round trip through the camera
  // would move it by a rounding error, and the replay would no longer press the same pixel.
  if (placed && Math::Distance(*placed, f.position) > kSamePixel) f.position = *placed;
  f.position += offset;
  return f;
}
