#pragma once

// Names from a model file as the host's 8-bit text.

#include <string>

namespace minihost {

// The UTF-8 name as Latin-1: each character U+0001..U+00FF is its byte, and each other
// character, including U+0000 and every byte that is no well-formed UTF-8, becomes '?'.
std::string HostName(const std::string& utf8);

// The name a host gives the n-th unnamed object (1-based): "Object01", ..., "Object99",
// "Object100".
std::string UnnamedObjectName(int n);

}  // namespace minihost
