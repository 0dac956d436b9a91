#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "logic/script_line.h"

namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What the rules keep of a line, in one pass: every character up to a '#' outside quotes,
// without the quotes and the blanks outside them; and whether a quote is left open.
std::string Kept(const std::string& line, bool& open) {
  std::string kept;
  open = false;
  for (char c : line) {
    if (c == '"') {
      open = !open;
    } else if (c == '#' && !open) {
      break;
    } else if (open || !Blank(c)) {
      kept += c;
    }
  }
  return kept;
}

// The line's first word, quotes taken out; false when the line has none.
bool FirstWord(const std::string& line, std::string& word) {
  std::size_t i = 0;
  while (i < line.size() && Blank(line[i])) ++i;
  if (i == line.size() || line[i] == '#') return false;
  bool open = false;
  for (word.clear(); i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      open = !open;
    } else if (!open && (Blank(c) || c == '#')) {
      break;
    } else {
      word += c;
    }
  }
  return true;
}

std::string Quoted(const std::string& word) {
  for (char c : word)
    if (Blank(c) || c == '#') return '"' + word + '"';
  return word.empty() ? "\"\"" : word;
}

void CheckLine(const std::string& line) {
  std::vector<std::string> words;
  std::string error;
  bool open = false;
  const std::string kept = Kept(line, open);
  std::string first;
  const bool blankFirst =
      !open && FirstWord(line, first) && first.find_first_not_of(" \t\r\n") == std::string::npos;
  if (minihost::SplitScriptLine(line, words, error) == (open || blankFirst)) std::abort();
  if (open) {
    if (!words.empty() || error != "unterminated quote") std::abort();
    return;
  }
  if (blankFirst) {
    if (!words.empty() ||
        error != (first.empty() ? "the command word is empty" : "the command word is blank"))
      std::abort();
    return;
  }
  std::string joined, again;
  for (const std::string& w : words) {
    if (w.find('"') != std::string::npos) std::abort();
    joined += w;
    again += Quoted(w) + " ";
  }
  if (joined != kept) std::abort();
  // The words, quoted where they must be, read back as the same words.
  std::vector<std::string> reread;
  if (!minihost::SplitScriptLine(again, reread, error) || reread != words) std::abort();
}

void CheckLabel(const std::string& text) {
  const std::string label = minihost::LabelText(text);
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (i + 1 < text.size() && text[i + 1] == '&') {
      ++pairs;
      ++i;
    }
  }
  std::size_t marks = 0;
  for (char c : label) marks += c == '&';
  if (marks != pairs || label.size() > text.size()) std::abort();
}

}  // namespace

// Any script text: each line splits as the rules say, or fails for an open quote alone;
// each line read as a label loses its '&' marks and keeps "&&" as one '&'.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    CheckLine(line);
    CheckLabel(line);
    start = end + 1;
  }
  return 0;
}
