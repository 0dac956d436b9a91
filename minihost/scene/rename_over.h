#pragma once

#include <string>

namespace minihost {

// Renames `from` over `to`, replacing `to` if it exists, in one step.
bool RenameOver(const std::string& from, const std::string& to);

}  // namespace minihost
