#include "engine/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <unordered_set>
#include <vector>

#include "engine/EscapedText.h"

namespace {

std::string Quote(const std::string& s) { return QuotedForLine(s); }

// A path as error lines show it: whole, unless it is absurdly long.
std::string ShownPath(const std::string& path) {
  // 117 characters plus three dots make 120, the longest path shown whole.
  return path.size() > 120 ? path.substr(0, 117) + "..." : path;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string WithoutExceptionTag(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  size_t close = what.find("] ");
  // rfind from position 0 can match only at the start, so this is a prefix test. Text without the
  // tag comes back unchanged.
  return what.rfind("[json.exception", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

// Thrown from the parser's callback to stop at the first level too deep.
struct TooDeep {};

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  if (path.size() > ReadLimits::kMaxPathLength) {
    error = ShownPath(path) + ": the path is " + std::to_string(path.size()) + " characters long, more than the " +
            std::to_string(ReadLimits::kMaxPathLength) + " allowed";
    return false;
  }
  // Look before opening: opening a FIFO for reading waits for a writer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = path + ": cannot open the file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + ": is " + KindOf(info.st_mode) + ", not a regular file";
    return false;
  }
  // Non-blocking, and checked again once open, in case the path changed in between.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot open the file";
    return false;
  }
  // fstat asks about the open descriptor, so the answer holds for the file being read even if the
  // path now names another.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) error = path + ": is " + KindOf(info.st_mode) + ", not a regular file";
  if (ok && static_cast<unsigned long long>(info.st_size) > ReadLimits::kMaxFileBytes) {
    ok = false;
    error = path + ": the file is " + std::to_string(info.st_size) + " bytes, more than the " +
            std::to_string(ReadLimits::kMaxFileBytes) + " allowed";
  }
  // Earlier refusals of the path leave the caller's text alone; a failure while reading can leave
  // part of the file in it.
  text.clear();
  char buffer[1 << 16];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      error = path + ": cannot read the file";
    } else if (text.size() + static_cast<size_t>(n) > ReadLimits::kMaxFileBytes) {
      ok = false;  // it grew while being read
      error = path + ": the file is more than the " + std::to_string(ReadLimits::kMaxFileBytes) + " bytes allowed";
    } else {
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

namespace {

// Parses `text` with the callback `watch`, turning the parser's exceptions into `error`.
bool ParseWatched(const std::string& text, const std::string& source, const Json::parser_callback_t& watch, Json& out,
                  std::string& error) {
  try {
    out = Json::parse(text, watch, true, /*ignore_comments=*/true);
  } catch (const TooDeep&) {
    error = source + ": arrays and objects nest more than " + std::to_string(ReadLimits::kMaxJsonDepth) + " deep";
    return false;
  } catch (const Json::out_of_range& e) {
    error = source + ": a number beyond the range of a double (" + WithoutExceptionTag(e.what()) + ")";
    return false;
  } catch (const Json::exception& e) {
    error = source + ": not valid JSON: " + WithoutExceptionTag(e.what());
    return false;
  }
  return true;
}

// The first key said twice in one object, with the keys that lead to it, as an error line
// (without the source); "" when there is none.
std::string FirstRepeatedKey(const std::string& text, const std::string& source) {
  std::vector<std::unordered_set<std::string>> keysOfOpenObjects;
  std::vector<std::string> path;
  std::string duplicate;
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        keysOfOpenObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        keysOfOpenObjects.pop_back();
        if (!path.empty() && path.size() > keysOfOpenObjects.size()) path.pop_back();
        break;
      case Json::parse_event_t::key: {
        std::string key = parsed.get<std::string>();
        auto& seen = keysOfOpenObjects.back();
        if (duplicate.empty() && !seen.insert(key).second) {
          std::string under;
          for (size_t i = 0; i + 1 < keysOfOpenObjects.size() && i < path.size(); ++i)
            under += (under.empty() ? "" : " > ") + Quote(path[i]);
          duplicate = "key " + Quote(key) + " appears twice in one object" + (under.empty() ? "" : " (under " + under + ")");
        }
        path.resize(keysOfOpenObjects.size() - 1);
        path.push_back(key);
        break;
      }
      default: break;
    }
    return true;
  };
  Json again;
  std::string error;
  ParseWatched(text, source, watch, again, error);
  return duplicate;
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& source, Json& out, std::string& error) {
  // The standard parser keeps the last of two equal keys; a file that says a thing twice is a
  // mistake. An object that kept fewer keys than it was given had one twice: counting is all
  // this pass does, and only then a second one finds the key and the keys that lead to it.
  std::vector<size_t> keysOfOpenObjects;
  bool repeated = false;
  auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        if (depth >= ReadLimits::kMaxJsonDepth) throw TooDeep{};
        keysOfOpenObjects.push_back(0);
        break;
      case Json::parse_event_t::array_start:
        if (depth >= ReadLimits::kMaxJsonDepth) throw TooDeep{};
        break;
      case Json::parse_event_t::object_end:
        if (parsed.size() != keysOfOpenObjects.back()) repeated = true;
        keysOfOpenObjects.pop_back();
        break;
      case Json::parse_event_t::key:
        ++keysOfOpenObjects.back();
        break;
      default: break;
    }
    return true;
  };
  if (!ParseWatched(text, source, watch, out, error)) return false;
  if (repeated) {
    error = source + ": " + FirstRepeatedKey(text, source);
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::string text;
  return ReadTextFile(path, text, error) && ParseJsonText(text, path, out, error);
}

std::string ShownForLine(const Json& value) {
  // dump without an indent adds no line breaks and escapes those inside strings, so the result is
  // one line.
  std::string text = value.dump();
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

std::string QuotedForLine(const std::string& text) {
  return "\"" + EscapeControlBytes(text) + "\"";
}

bool IsSafeAssetName(const std::string& name) {
  // The empty test comes first because front and back are undefined on an empty string.
  if (name.empty() || name.size() > ReadLimits::kMaxNameLength || name.front() == '/' || name.back() == '/' ||
      name.find("//") != std::string::npos)
    return false;
  // A dot is refused, so ".." cannot be spelled. The cast is needed because isalnum is undefined
  // for negative values other than EOF.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/')) return false;
  return true;
}

bool IsSafeAssetPath(const std::string& path) {
  if (path.empty() || path.size() > ReadLimits::kMaxNameLength || path.front() == '/' || path.back() == '/' ||
      path.find("//") != std::string::npos)
    return false;
  for (char c : path)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) return false;
  // No segment may be "." or ".." (or any run of dots).
  size_t start = 0;
  // The last segment ends at path.size(), which moves start one past it and ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    // "a/../b" fails at its second segment, while "a/.b" passes because b is not a dot.
    if (segment.find_first_not_of('.') == std::string::npos) return false;
    start = end + 1;
  }
  return true;
}
