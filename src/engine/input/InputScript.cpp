#include "engine/input/InputScript.h"

#include <fcntl.h>
#include <unistd.h>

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

namespace {
// Parses a finite float; false for anything else.
bool ParseFloat(const std::string& token, float& out) {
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
  std::string shown = EscapeControlBytes(text.size() > 80 ? text.substr(0, 77) + "..." : text);
  return "'" + shown + "'";
}

// One frame as a script line (no newline).
std::string FrameLine(const InputFrame& f) {
  std::ostringstream out;
  out << std::setprecision(9) << (f.held ? 1 : 0) << " " << f.position.x << " " << f.position.y;
  if (f.deltaTime > 0) out << " " << f.deltaTime;
  if (f.back) out << " back";
  return out.str();
}

std::string Header(const Vector2& screenSize) {
  std::ostringstream out;
  out << "# Holeway input script: HELD X Y [STEP] [back] per frame, pixels from the bottom-left\n";
  if (screenSize.x > 0) out << std::setprecision(9) << "screen " << screenSize.x << " " << screenSize.y << "\n";
  return out.str();
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& sourceName,
                                              std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> tokens;
    // Seven words are enough to tell every line apart; a huge line is not split further.
    for (std::string w; tokens.size() < 7 && words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;

    if (tokens[0] == "screen") {
      if (!script.frames.empty()) return fail("'screen' must come before the first frame");
      if (tokens.size() != 3 || !ParseFloat(tokens[1], script.screenSize.x) ||
          !ParseFloat(tokens[2], script.screenSize.y) || !InRange(script.screenSize.x, 1, kMaxPixels) ||
          !InRange(script.screenSize.y, 1, kMaxPixels))
        return fail("expected 'screen WIDTH HEIGHT', positive numbers from 1 to " + std::to_string(int(kMaxPixels)));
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
    size_t n = tokens.size() - first;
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
  std::string out = Header(screenSize);
  // Runs of equal frames are written once with a repeat count.
  for (size_t i = 0; i < frames.size();) {
    size_t j = i + 1;
    auto same = [](const InputFrame& a, const InputFrame& b) {
      return a.held == b.held && a.position == b.position && a.deltaTime == b.deltaTime && a.back == b.back;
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

InputFrame InputScript::FrameAt(size_t index, const Vector2& screen) const {
  InputFrame f;
  if (index < frames.size()) {
    f = frames[index];
  } else if (!frames.empty()) {
    f.position = frames.back().position;
  }
  if (screenSize.x > 0 && screenSize.y > 0 && screen.x > 0 && screen.y > 0)
    f.position = f.position / screenSize * screen;
  return f;
}
