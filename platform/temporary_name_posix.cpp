#include <cstdio>
#include <random>

#include "replace_file.h"

namespace platform {

std::string TemporaryNameBeside(const std::string& path) {
  const std::size_t end = path.rfind('/');
  const std::string folder = end == std::string::npos ? "" : path.substr(0, end + 1);
  // Short, so that the name stays within the path length a target may have.
  static std::random_device random;
  char name[32];
  std::snprintf(name, sizeof name, "~%08x%04x.tmp", static_cast<unsigned>(random()),
                static_cast<unsigned>(random() & 0xffffu));
  return folder + name;
}

}  // namespace platform
