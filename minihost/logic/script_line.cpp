/*
 * Splits script lines into words, converts UTF-8 to one byte per character, and matches control
 * labels with the names a script gives. SplitScriptLine and ScriptLineToHostText are independent
 * passes over their input, while StaticLabelNames strips its text through LabelText before
 * comparing.
 */
#include "script_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace minihost {

namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool SplitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (Blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    bool quoted = false;
    // A quote switches the mode without ending the word, so `ab"c d"e` gives the one word `abc
    // de`. A '#' outside quotes ends the word even without a blank before it: `load#x` gives
    // `load`.
    while (i < line.size() && (quoted || !Blank(line[i]))) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else if (!quoted && line[i] == '#') {
        break;
      } else {
        word += line[i];
      }
      ++i;
    }
    if (quoted) {
      error = "unterminated quote";
      words.clear();
      return false;
    }
    words.push_back(word);
    if (i < line.size() && line[i] == '#') break;
  }
  // Only the first word is held to this; a later `""` stays in the list as an empty argument.
  if (!words.empty() && words[0].find_first_not_of(" \t\r\n") == std::string::npos) {
    error = words[0].empty() ? "the command word is empty" : "the command word is blank";
    words.clear();
    return false;
  }
  return true;
}

namespace {

bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The code point of the UTF-8 sequence at `at`, and its length in `length`; false for a
// malformed, overlong or surrogate sequence.
bool DecodeUtf8(const std::string& s, std::size_t at, char32_t& cp, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(s[at]);
  char32_t least = 0;
  if (lead < 0x80) {
    cp = lead;
    length = 1;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1F;
    length = 2;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    cp = lead & 0x0F;
    length = 3;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07;
    length = 4;
    least = 0x10000;
  } else {
    // 80..BF only continue a sequence, C0 and C1 could start only overlong ones, and F5 upwards
    // would pass U+10FFFF.
    return false;
  }
  // Tested before the loop, so that a sequence cut off by the end of the text is not read past it.
  if (at + length > s.size()) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[at + k]);
    if (!Continuation(c)) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // `least` catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
  // 0x800.
  return cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

bool ScriptLineToHostText(const std::string& utf8, std::string& text, std::string& error) {
  text.clear();
  text.reserve(utf8.size());
  // `i` counts bytes and `column` characters, so after a two-byte character at the start, `i` is 2
  // and the column is 2, not 3.
  for (std::size_t i = 0, column = 1; i < utf8.size(); ++column) {
    char32_t cp = 0;
    std::size_t length = 0;
    if (!DecodeUtf8(utf8, i, cp, length)) {
      error = "column " + std::to_string(column) + ": the script is not UTF-8 text";
      return false;
    }
    if (cp > 0xFF) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      error = "column " + std::to_string(column) + ": " + code +
              " is not in the host's 8-bit text (U+0000..U+00FF)";
      return false;
    }
    text += static_cast<char>(cp);
    i += length;
  }
  return true;
}

std::string LabelText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // Steps over the second '&', so that it cannot start another pair: "A&&B" gives "A&B",
      // "&&&x" gives "&x".
      if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out;
}

bool StaticLabelNames(const std::string& text, const std::string& name) {
  std::string label = LabelText(text);
  if (!label.empty() && label.back() == ':') label.pop_back();
  // std::tolower is undefined for negative values other than EOF, so bytes above 0x7F have to
  // arrive as unsigned char.
  auto lower = [](unsigned char c) { return std::tolower(c); };
  return !name.empty() && label.size() == name.size() &&
         std::equal(label.begin(), label.end(), name.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace minihost
