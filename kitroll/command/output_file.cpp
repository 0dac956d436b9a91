#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scene/replace_file.h"
#include "scene/write_all.h"

namespace kitroll {

namespace fs = std::filesystem;

namespace {

bool WriteStream(const std::string& target, const std::string& bytes, std::string& error) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = target + ": cannot open it: " + std::strerror(errno);
    return false;
  }
  const bool written = minihost::WriteAll(fd, bytes);
  const int cause = errno;
  if (::close(fd) != 0 || !written) {
    error = target + ": cannot write it: " + std::strerror(written ? errno : cause);
    return false;
  }
  return true;
}

bool WriteStdout(const std::string& bytes, std::string& error) {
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
  struct stat st;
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
  if (::lstat(target.c_str(), &link) == 0) return target + ": is a link to a missing file";
  const fs::path folder = fs::path(target).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return target + ": no such folder: " + folder.string();
  return {};
}

bool WriteOutput(const std::string& target, const std::string& bytes, std::string& error) {
  if (target.empty()) return WriteStdout(bytes, error);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && IsStream(st)) return WriteStream(target, bytes, error);
  // The file a link names is replaced, never the link itself: /dev/stdout redirected to
  // a file must change that file, not /dev.
  std::string path = target;
  struct stat link;
  if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(target, ec);
    if (ec) {
      error = target + ": cannot follow the link: " + ec.message();
      return false;
    }
    path = resolved.string();
  }
  std::string why;
  if (!minihost::ReplaceFileWith(path, bytes, why)) {
    error = target + ": " + why;
    return false;
  }
  return true;
}

}  // namespace kitroll
