/*
 * Decides where a program's output may go and writes it there. RefusedTarget only looks and gives
 * a reason against the target; WriteOutput does the writing and picks one of four ways: stdout, a
 * descriptor of this process, a device or FIFO, or the replacement of a whole file. Both ask
 * NamedDescriptor first, so that they agree on which names mean a descriptor. RefusedTarget has to
 * be asked before WriteOutput, which does not compare the target with the files to be kept.
 */
#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replace_file.h"
#include "signal_end.h"
#include "write_all.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsNumber(const std::string& text) {
  // At most nine digits, so that std::stoi in NamedDescriptor cannot overflow an int.
  return !text.empty() && text.size() < 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether `folder` (canonical) lists this process's descriptors: /proc/PID/fd, also as
// /proc/PID/task/TID/fd.
bool IsOwnDescriptorFolder(const fs::path& folder) {
  const fs::path own = "/proc/" + std::to_string(::getpid());
  if (folder.filename() != "fd") return false;
  const fs::path above = folder.parent_path();
  return above == own ||
         (above.parent_path() == own / "task" && IsNumber(above.filename().string()));
}

// The descriptor of this process that `target` names, through links as /dev/stdout
// names descriptor 1, or -1.
int NamedDescriptor(const std::string& target) {
  fs::path path = target;
  // As many links as the system follows.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    // Only the folder is made canonical, which turns /proc/self/fd into /proc/PID/fd. Resolving
    // the last name too would go on to the file the descriptor is open on and lose its number.
    // /dev/stdout takes two rounds: its link leads to /proc/self/fd/1, whose name gives 1.
    const fs::path folder = fs::canonical(parent.empty() ? fs::path(".") : parent, ec);
    if (ec) return -1;
    const std::string name = path.filename().string();
    if (IsOwnDescriptorFolder(folder) && IsNumber(name)) return std::stoi(name);
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return -1;
    // A relative link counts from the folder that holds it, not from the current one.
    path = next.is_absolute() ? next : folder / next;
  }
  return -1;
}

// Written through the descriptor itself, so that the file it is open on gets the bytes at
// its own offset, or at its end when it appends.
bool WriteDescriptor(const std::string& target, int fd, const std::string& bytes,
                     std::string& error) {
  if (!WriteAll(fd, bytes)) {
    error = target + ": cannot write it: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteStream(const std::string& target, const std::string& bytes, std::string& error) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = target + ": cannot open it: " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  // Kept because close may overwrite errno. close stands first in the condition below, so the
  // descriptor is closed after a failed write too.
  const int cause = errno;
  if (::close(fd) != 0 || !written) {
    error = target + ": cannot write it: " + std::strerror(written ? errno : cause);
    return false;
  }
  return true;
}

bool WriteStdout(const std::string& bytes, std::string& error) {
  // The flush brings out errors that fwrite leaves behind while the bytes are still in the buffer.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    error = std::string("stdout: cannot write it: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool IsStream(const struct stat& st) {
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

}  // namespace

std::string RefusedTarget(const std::string& target, const std::vector<KeptFile>& kept) {
  const int fd = NamedDescriptor(target);
  if (fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    const std::string named = target + ": names descriptor " + std::to_string(fd);
    if (flags < 0) return named + ", which is not open";
    if ((flags & O_ACCMODE) == O_RDONLY) return named + ", which is open for reading only";
  }
  struct stat st;
  // stat follows links, so for /dev/stdout redirected to a file this is that file, and a
  // redirection onto one of `kept` is found as well. Device and inode together identify a file,
  // whatever path or hard link names it.
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return target + ": is a folder";
    for (const KeptFile& k : kept) {
      struct stat other;
      if (::stat(k.path.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
          other.st_ino == st.st_ino)
        return target + ": is " + k.role + " (" + k.path + ")";
    }
    return {};
  }
  struct stat link;
  // stat has failed by now; where lstat still succeeds, the name exists and it is its target that
  // cannot be reached.
  if (::lstat(target.c_str(), &link) == 0) return target + ": is a link to a missing file";
  const fs::path folder = fs::path(target).parent_path();
  std::error_code ec;
  // A bare name such as "out.txt" has an empty parent, which means the current folder.
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return target + ": no such folder: " + folder.string();
  return {};
}

bool WriteOutput(const std::string& target, const std::string& bytes, std::string& error) {
  if (target.empty()) return WriteStdout(bytes, error);
  const int fd = NamedDescriptor(target);
  // Comes before the file cases: going by path, a file that stdout is redirected to would be
  // replaced by a new one, while the descriptor stayed open on the old.
  if (fd >= 0) return WriteDescriptor(target, fd, bytes, error);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && IsStream(st)) return WriteStream(target, bytes, error);
  // The file a link names is replaced, never the link itself.
  std::string path = target;
  struct stat link;
  if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    // ReplaceFileWith renames over the path it is given and would put a file in the link's place,
    // so it gets the link's final target.
    const fs::path resolved = fs::canonical(target, ec);
    if (ec) {
      error = target + ": cannot follow the link: " + ec.message();
      return false;
    }
    path = resolved.string();
  }
  std::string why;
  // Once it is in place, a signal would only make the new census look like none.
  if (!ReplaceFileWith(path, bytes, why, WorkDone)) {
    error = target + ": " + why;
    return false;
  }
  return true;
}

}  // namespace platform
