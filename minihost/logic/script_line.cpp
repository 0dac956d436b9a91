#include "script_line.h"

#include <algorithm>
#include <cctype>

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
  return true;
}

std::string LabelText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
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
  auto lower = [](unsigned char c) { return std::tolower(c); };
  return !name.empty() && label.size() == name.size() &&
         std::equal(label.begin(), label.end(), name.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace minihost
