#pragma once

// Names from a model file as the host's 8-bit text.

#include <string>

namespace minihost {

// The UTF-8 name as Latin-1: each character U+0001..U+00FF is its byte, and each other
// character, and U+0000, becomes '?'. A byte that starts no well-formed UTF-8 sequence is
// kept as it is: older formats such as 3DS hold 8-bit text, which their readers pass on.
std::string HostName(const std::string& utf8);

// The name a host gives the n-th unnamed object (1-based): "Object01", ..., "Object99",
// "Object100".
std::string UnnamedObjectName(int n);

}  // namespace minihost
