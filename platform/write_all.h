#pragma once

// POSIX only: the one loop that writes a whole buffer to a file descriptor.

#include <string>

namespace platform {

// Writes all of `bytes` to `fd`, going on after partial and interrupted writes; false on
// an error, with errno telling which.
bool WriteAll(int fd, const std::string& bytes);

}  // namespace platform
