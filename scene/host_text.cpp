/*
 * Maps names between UTF-8 and the host's 8-bit text, choosing one form for a whole name: Latin-1
 * if every decoded character fits, otherwise the UTF-8 bytes. The same strict decoder serves both
 * directions, but malformed bytes are tolerated on the way in, while on the way back one of them
 * makes the whole text Latin-1.
 */
#include "host_text.h"

#include <cstdio>

#include "byte_text.h"

namespace scene {

namespace {

// The length of the well-formed UTF-8 sequence at `i` and its code point, or 0.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    cp = lead;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong ones, so
    // none of them is accepted as a lead.
    return 1;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not well-formed.
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return length;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F;
}

// Whether the text holds a well-formed UTF-8 character beyond Latin-1; with `strict`, only
// when the whole text is well-formed.
bool BeyondLatin1(std::string_view text, bool strict) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) {
      if (strict) return false;
      ++i;
      continue;
    }
    beyond = beyond || cp > 0xFF;
    i += length;
  }
  return beyond;
}

}  // namespace

std::string HostName(const std::string& utf8) {
  // Decided before converting, so that one name never mixes both forms: C3 A9 alone becomes the
  // byte E9, but stays C3 A9 when a character beyond U+00FF stands elsewhere in the name.
  const bool keepUtf8 = BeyondLatin1(utf8, false);
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(utf8, i, cp);
    if (length == 0) {
      bytes += utf8[i++];
      continue;
    }
    if (IsControl(cp))
      bytes += '?';
    else if (keepUtf8)
      bytes.append(utf8, i, length);
    else
      bytes += static_cast<char>(cp);
    i += length;
  }
  return bytes;
}

std::string HostTextToUtf8(std::string_view text) {
  // Well-formed UTF-8 within Latin-1 is not taken as a kept name: C3 A9 is read as two characters
  // and comes out as C3 83 C2 A9.
  if (BeyondLatin1(text, true)) return std::string(text);
  return BytesToUtf8(std::string(text));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string UnnamedObjectName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Object%02d", n);
  return name;
}

}  // namespace scene
