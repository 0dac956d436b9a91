#pragma once

#include <string>

namespace minihost {

// Reads the whole file at `path` into `bytes`; false with `error` naming the file and why it
// could not be read ("does not exist", "is a folder", out of memory, the system's reason).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace minihost
