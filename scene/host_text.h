#pragma once

// Names from a model file as the host's 8-bit text, and that text back as UTF-8.

#include <string>
#include <string_view>

namespace scene {

// The file's UTF-8 name as the host's 8-bit text. A name whose characters all fit Latin-1
// becomes Latin-1, each character its byte; a name with a character beyond it keeps its
// UTF-8 bytes, so that names the file keeps apart stay apart. Control characters
// (U+0000..U+001F, U+007F) become '?' either way. A byte that starts no well-formed UTF-8
// sequence is kept as it is: older formats such as 3DS hold 8-bit text, which their
// readers pass on.
std::string HostName(const std::string& utf8);

// The host's 8-bit text as UTF-8, the reverse of HostName: a text that is well-formed
// UTF-8 with a character beyond Latin-1 is such a kept name and comes out as it is; any
// other text is Latin-1, each byte the character of its value.
std::string HostTextToUtf8(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// The name a host gives the n-th unnamed object (1-based): "Object01", ..., "Object99",
// "Object100".
std::string UnnamedObjectName(int n);

}  // namespace scene
