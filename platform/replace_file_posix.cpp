#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replace_file.h"
#include "signal_end.h"
#include "write_all.h"

namespace platform {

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
  if (::fsync(fd) != 0) {
    Failed(why, "cannot flush it to disk");
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return Failed(why, "cannot write it");
  return true;
}

// Gives the new file the owner and mode of the one it replaces; closes it on failure. An
// owner that this process may not give (another user's file) is kept as far as the group
// goes.
bool KeepOwnerAndMode(int fd, const struct stat& old, std::string& why) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) {
    Failed(why, "cannot keep its mode");
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why,
                     const std::function<void()>& replaced) {
  struct stat old;
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  // Renaming over a device, FIFO or socket would put a file in its place, /dev/null too.
  if (exists && (S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode) || S_ISFIFO(old.st_mode) ||
                 S_ISSOCK(old.st_mode))) {
    why = "cannot replace it: not a regular file";
    return false;
  }
  const bool replacing = exists && S_ISREG(old.st_mode);
  std::string temporary;
  int fd = -1;
  // A signal removes the temporary file, so it is armed as the file is made.
  SignalCleanup removeTemporary;
  {
    const SignalEndHold hold;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
      temporary = TemporaryNameBeside(path);
      // Only its owner may read it until it has the mode of the file it replaces.
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  replacing ? 0600 : 0666);
      if (fd < 0 && errno != EEXIST) return Failed(why, "cannot create a temporary file beside it");
    }
    if (fd < 0) return Failed(why, "cannot create a temporary file beside it");
    removeTemporary.Arm([temporary] { ::unlink(temporary.c_str()); });
  }
  if ((replacing && !KeepOwnerAndMode(fd, old, why)) || !WriteAndClose(fd, bytes, why)) {
    ::unlink(temporary.c_str());
    return false;
  }
  const SignalEndHold hold;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Failed(why, "cannot replace it");
    ::unlink(temporary.c_str());
    return false;
  }
  removeTemporary.Disarm();
  if (replaced) replaced();
  return true;
}

}  // namespace platform
