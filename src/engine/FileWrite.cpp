/*
 * Both functions begin with a uniquely named temporary file in the target's folder: the check
 * deletes it at once, while the write fills it, syncs it and renames it over the target. Sharing a
 * folder keeps both names on one file system, which rename needs.
 */
#include "engine/FileWrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/EscapedText.h"

namespace {
// Creates a new empty file beside `path`; -1 when that fails. `temp` gets its name.
int CreateTemp(const std::string& path, std::string& temp) {
  temp = path + ".partial-XXXXXX";
  // mkstemp replaces the six X's in place, so afterwards temp holds the real name.
  int fd = mkstemp(temp.data());
  if (fd >= 0) fchmod(fd, 0644);  // mkstemp makes it private; the finished file is not
  return fd;
}

std::string Reason(const std::string& path, const char* what) {
  return EscapeControlBytes(path) + ": " + what + " (" + std::strerror(errno) + ")";
}
}  // namespace

bool CheckCanWriteBeside(const std::string& path, std::string& error) {
  std::string temp;
  int fd = CreateTemp(path, temp);
  if (fd < 0) return error = Reason(path, "cannot create a file in its folder"), false;
  close(fd);
  unlink(temp.c_str());
  return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error) {
  std::string temp;
  int fd = CreateTemp(path, temp);
  if (fd < 0) return error = Reason(path, "cannot create a file in its folder"), false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is built first, because close and unlink may change errno.
      error = Reason(path, "writing failed (is the disk full?)");
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The bytes are forced to disk before the rename gives them the final name.
  if (fsync(fd) != 0 || close(fd) != 0) {
    error = Reason(path, "writing failed (is the disk full?)");
    unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason(path, "cannot put the file in place");
    unlink(temp.c_str());
    return false;
  }
  return true;
}
