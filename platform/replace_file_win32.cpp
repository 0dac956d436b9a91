#include "platform/replace_file.h"

#include "census/replace_file.h"

namespace platform {

// The module's own replacement, which the census dialog's file goes through too, with the
// bytes written as they are.
bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why,
                     const std::function<void()>& replaced) {
  const auto write = [&](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  };
  return ::ReplaceFileWith(path.c_str(), write, {false, &why, replaced});
}

}  // namespace platform
