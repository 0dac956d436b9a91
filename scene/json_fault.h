#pragma once

// Faults of JSON text as the programs name them.

#include <cstddef>
#include <string>

namespace scene {

// A fault at the character at `offset` of `text`, as "line:column: what", both counted
// from 1.
std::string JsonFaultAt(const std::string& text, std::size_t offset, const std::string& what);

// The JSON library's syntax message without its prefix and position, which the caller
// gives, and without the token it last read: it collects that from the start of the
// previous token, which misleads more than it helps. A number beyond a double's range is
// "number out of range".
std::string JsonSyntaxMessage(const std::string& message);

}  // namespace scene
