#include "file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string FileError(const std::string& path, int error) {
  if (error == ENOENT) return "does not exist";
  // Some systems refuse to open a folder with a reason that does not say so.
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "is a folder";
  return std::strerror(error);
}

}  // namespace platform
