#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace platform {

// Why `path` is refused before it is opened, "PATH: is a FIFO, not a file", or empty: a FIFO
// or a device would hold its reader until something wrote to it, or for ever; a link to
// nothing is named as such. A folder, and a path that cannot be looked at, are left to the
// opening, which says why.
std::string NotAFile(const std::string& path);

// Reads the whole file at `path` into `bytes`; false with `error` naming the file and why it
// could not be read ("does not exist", "is a folder", not a file (NotAFile), larger than
// `maxBytes`, out of memory, the system's reason).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace platform
