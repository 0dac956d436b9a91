/*
 * Replaces a file by writing a new one beside it, flushing that to disk and renaming it over the
 * target. Until the rename succeeds the target keeps its old content, and each failure after the
 * temporary file is created removes it.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replace_file.h"
#include "write_all.h"

namespace minihost {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

constexpr int kNameTries = 16;

// Reads errno, so it has to run before any close or unlink that could change it.
bool Failed(std::string& why, const char* step) {
  why = std::string(step) + ": " + std::strerror(errno);
  return false;
}

bool WriteAndClose(int fd, const std::string& bytes, std::string& why) {
  if (!WriteAll(fd, bytes)) {
    Failed(why, "cannot write it");
    ::close(fd);
    return false;
  }
  // Flushed before the rename, so that the new name does not reach the disk ahead of its content.
  if (::fsync(fd) != 0) {
    Failed(why, "cannot flush it to disk");
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return Failed(why, "cannot write it");
  return true;
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why) {
  std::string temporary;
  int fd = -1;
  for (int i = 0; i < kNameTries && fd < 0; ++i) {
    temporary = TemporaryNameBeside(path);
    // O_EXCL refuses an existing file, so nobody else's is overwritten; only a name already taken
    // leads to another try.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failed(why, "cannot create a temporary file beside it");
  }
  if (fd < 0) return Failed(why, "cannot create a temporary file beside it");
  if (!WriteAndClose(fd, bytes, why)) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Failed(why, "cannot replace it");
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace minihost
