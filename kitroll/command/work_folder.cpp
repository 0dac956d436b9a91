/*
 * Makes a uniquely named temporary folder and ties its removal both to the object's life and to a
 * signal's end of the process.
 */
#include "work_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace kitroll {

namespace {

void RemoveAll(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace

WorkFolder::WorkFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  const bool set = tmp != nullptr && *tmp != '\0';
  std::string pattern = std::string(set ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
  where_ = set ? std::string(tmp) + " (TMPDIR)" : "/tmp";
  // Held over both the making and the arming, so that a signal's end does not fall between them
  // and leave the folder behind.
  const platform::SignalEndHold hold;
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = errno;
    return;
  }
  // Taken after mkdtemp, which writes the final name over the X's in `pattern`.
  path_ = pattern;
  removal_.Arm([path = path_] { RemoveAll(path); });
}

WorkFolder::~WorkFolder() {
  const platform::SignalEndHold hold;
  if (!path_.empty()) RemoveAll(path_);
  removal_.Disarm();
}

}  // namespace kitroll
