#include "json_fault.h"

#include <algorithm>

namespace scene {

std::string JsonFaultAt(const std::string& text, std::size_t offset, const std::string& what) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1) + ": " + what;
}

std::string JsonSyntaxMessage(const std::string& message) {
  // A number that no double holds, such as 1e400, is the library's "out of range" fault.
  if (message.find("number overflow") != std::string::npos) return "number out of range";
  const std::size_t colon = message.find(": ", message.find(", column "));
  if (message.find("parse error at line ") == std::string::npos || colon == std::string::npos)
    return "syntax error";
  std::string what = message.substr(colon + 2);
  const std::size_t token = what.find("; last read: '");
  if (token != std::string::npos) {
    const std::size_t expected = what.find("'; expected ", token);
    what.erase(token, expected == std::string::npos ? std::string::npos : expected + 1 - token);
  }
  return what;
}

}  // namespace scene
