#pragma once

// A private temporary folder for a command's own files.

#include <string>

#include "platform/signal_end.h"

namespace kitroll {

// A temporary folder in TMPDIR (else /tmp), of mode 0700, that is removed with everything
// in it when this goes, or when a signal ends the process.
class WorkFolder {
 public:
  // Named `prefix` and six characters of mkdtemp's.
  explicit WorkFolder(const std::string& prefix);
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder();
  // Empty when it could not be made.
  const std::string& Path() const { return path_; }
  // Where it is made, for messages.
  const std::string& Where() const { return where_; }
  // Why it could not be made.
  int Error() const { return error_; }

 private:
  std::string where_;
  int error_ = 0;
  std::string path_;
  platform::SignalCleanup removal_;
};

}  // namespace kitroll
