#pragma once

#include <string>

namespace uidrive {

// Writes `bytes` to `path` exactly (binary), replacing what it held. False with
// "cannot write PATH: reason" when the open, a write, the flush or the close failed.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace uidrive
