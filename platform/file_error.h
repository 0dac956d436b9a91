#pragma once

#include <string>

namespace platform {

// Why `path` could not be opened or read, as a user reads it, from the errno value of the
// failed call: "does not exist", "is a folder", or the system's own reason.
std::string FileError(const std::string& path, int error);

}  // namespace platform
