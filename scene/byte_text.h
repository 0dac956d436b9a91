#pragma once

// Conversions between the host's 8-bit text and the forms a JSON file holds it in.

#include <cstddef>
#include <string>

namespace scene {

// Each byte as the character of the same value (U+0000..U+00FF), encoded as UTF-8.
std::string BytesToUtf8(const std::string& bytes);

// The reverse of BytesToUtf8 for well-formed UTF-8. Returns npos on success, otherwise
// the index (in characters) of the first character above U+00FF, whose code point is
// then in `codePoint`.
std::size_t Utf8ToBytes(const std::string& utf8, std::string& bytes, char32_t& codePoint);

// Two lower-case hex digits per byte.
std::string BytesToHex(const std::string& bytes);

// Returns npos on success, otherwise the index of the first character that is not a hex
// digit, or the length when the number of digits is odd.
std::size_t HexToBytes(const std::string& hex, std::string& bytes);

}  // namespace scene
