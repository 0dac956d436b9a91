#pragma once

// The attribute file as the module reads it: through ReadAttribFile, after the C library
// of Windows has done what its text mode does.

#include <string>

#include "attrib/attrib_table.h"

namespace kitroll {

// The bytes as a Windows text-mode stream hands them out: CR LF read as LF, a lone CR
// kept, and nothing from the first Ctrl-Z (0x1A) on.
std::string WindowsTextMode(const std::string& bytes);

// Reads the attribute file at `path` into `table`; false with `error` naming the file and
// the reason when it cannot be read.
bool ReadAttribFileAsModule(const std::string& path, AttribTable& table, std::string& error);

}  // namespace kitroll
