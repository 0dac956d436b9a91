/*
 * Turns the bytes of an attribute file into a table and explains the lines that are not plainly
 * "ID NAME". ReadCheckedAttribFile drives the reading: the bytes go through WindowsTextMode, and
 * the resulting text is used twice, once as a memory stream for ReadAttribFile, which fills the
 * table, and once by AttribLineNotes, which reports on it line by line. The notes therefore
 * describe the same text that was parsed. ColumnsTable builds a table from a comma-separated list
 * instead, and AttribFileText writes a table out as lines. Both functions that fill a caller's
 * table touch it only once everything has succeeded.
 */
#include "attrib_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "scene/host_text.h"
#include "platform/read_file.h"

namespace attributes {

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// At most this many lines of AttribLineNotes name a line; the rest are counted.
constexpr std::size_t kNotedLines = 10;

// The cast matters: isspace on a negative char, as bytes from 0x80 up are where char is signed, is
// undefined.
bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `line` (without its newline) is "ID NAME" and nothing else: a number of at most
// five characters, sign included, white space, one word, and it fits one piece.
bool PlainDefinition(const std::string& line) {
  // Strictly less, because the newline must fit in the same piece. A NUL would end the C string
  // that LineDefinitions hands to the parser early.
  if (line.size() >= static_cast<std::size_t>(kAttribPieceChars) ||
      line.find('\0') != std::string::npos)
    return false;
  std::size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  const std::size_t number = i;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < line.size() && IsDigit(line[i])) ++i;
  // "+" alone has no digits and is refused; "-9999" has five characters and passes, "100000" has
  // six and does not.
  if (i == digits || i - number > 5) return false;
  const std::size_t gap = i;
  while (i < line.size() && IsSpace(line[i])) ++i;
  const std::size_t word = i;
  while (i < line.size() && !IsSpace(line[i])) ++i;
  // "12abc" has no white space after the number (word == gap), and "12 " has no word after it (i
  // == word).
  if (word == gap || i == word) return false;
  while (i < line.size() && IsSpace(line[i])) ++i;
  // A second word leaves i short of the end.
  return i == line.size();
}

// The definitions that the module reads from `line` and its newline: one for each piece of
// at most kAttribPieceChars characters that matches.
AttribTable LineDefinitions(const std::string& line) {
  const std::string whole = line + '\n';
  AttribTable defs;
  // A line of exactly kAttribPieceChars characters gives two pieces, the second holding just the
  // newline.
  for (std::size_t at = 0; at < whole.size(); at += kAttribPieceChars) {
    const std::string piece = whole.substr(at, kAttribPieceChars);
    AttribDef def;
    if (ParseAttribPiece(piece.c_str(), def)) defs.push_back(def);
  }
  return defs;
}

// A name for a line on a terminal: control characters as '?'.
std::string Printable(std::string text) {
  // Compared as unsigned, so that bytes from 0x80 up, which are letters in many encodings, are not
  // taken for control characters.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  return text;
}

// For comparing names only; it folds byte by byte with tolower, so the result depends on the C
// locale.
std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

std::string WindowsTextMode(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    // A CR is dropped only when LF comes right after it: "a\r\r\n" becomes "a\r\n".
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

std::vector<std::string> AttribLineNotes(const std::string& path, const std::string& text) {
  std::vector<std::string> notes;
  std::size_t skipped = 0, number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // find gives npos on a last line without a newline; min turns that into the end of the text,
    // so the line is still looked at.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Blank and plain lines are counted too, so that the number is the line's place in the file.
    ++number;
    // all_of is true for an empty range, so an empty line passes as blank.
    if (std::all_of(line.begin(), line.end(), IsSpace) || PlainDefinition(line)) continue;
    std::string read;
    for (const AttribDef& def : LineDefinitions(line))
      read += (read.empty() ? "" : ", ") + std::to_string(def.id) + " " + Printable(def.name);
    // Each line that makes a column is named; of those that make none, the first few.
    if (read.empty() && ++skipped > kNotedLines) continue;
    notes.push_back(path + ":" + std::to_string(number) +
                    ": not ID NAME: " + (read.empty() ? "skipped" : "read as " + read));
  }
  // With 13 skipped lines, ten have their own note and this one says "3 more lines".
  if (skipped > kNotedLines)
    notes.push_back(path + ": " + std::to_string(skipped - kNotedLines) +
                    " more lines skipped: not ID NAME");
  return notes;
}

bool ReadCheckedAttribFile(const std::string& path, AttribTable& table,
                           std::vector<std::string>& notes, std::string& error) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes, error, kMaxAttribFileBytes)) return false;
  std::string text = WindowsTextMode(bytes);
  AttribTable read;
  // An empty stream holds no definition, and fmemopen need not take a size of 0.
  if (!text.empty()) {
    // The stream reads straight from the buffer of `text`, so `text` must stay unchanged until the
    // stream closes at the end of this block.
    File stream(fmemopen(text.data(), text.size(), "r"));
    if (!stream) {
      error = path + ": cannot be read: " + std::strerror(errno);
      return false;
    }
    ReadAttribFile(stream.get(), read);
  }
  // Added before the test for an empty result, so that a file without any attribute still leaves
  // its line notes with the caller.
  const std::vector<std::string> lines = AttribLineNotes(path, text);
  notes.insert(notes.end(), lines.begin(), lines.end());
  if (read.empty()) {
    error = path + ": no attribute in it: each line is ID NAME, such as \"1 Material\"";
    return false;
  }
  // Appended: what the table already held stays in front.
  table.insert(table.end(), read.begin(), read.end());
  return true;
}

std::string ColumnNameFault(const std::string& name) {
  // Blanks and control characters are refused, while the bytes of multi-byte UTF-8 characters, all
  // 0x80 or above, pass.
  const bool word = std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
  });
  // Measured after conversion, since the limit counts the host's characters and not UTF-8 bytes.
  // Zero needs its own test below, because none_of accepts an empty name.
  const std::size_t length = scene::HostName(name).size();
  if (length == 0 || length > kMaxColumnName || !word)
    return "one word of at most " + std::to_string(kMaxColumnName) + " characters";
  return {};
}

bool ColumnsTable(const std::string& list, AttribTable& table, std::string& error) {
  AttribTable columns;
  std::size_t start = 0;
  // The end is tested after a name is handled, so "A," goes round twice and the empty name after
  // the comma is checked as well.
  for (;;) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string given = list.substr(start, comma - start);
    const std::string fault = ColumnNameFault(given);
    if (!fault.empty()) {
      error = "--columns: \"" + given + "\" is no column name (" + fault + ")";
      return false;
    }
    const std::string name = scene::HostName(given);
    for (const AttribDef& earlier : columns)
      if (Folded(earlier.name) == Folded(name)) {
        error = "--columns: \"" + given +
                "\" is given twice (names are compared without case, as properties are)";
        return false;
      }
    // The id comes from the count so far: "A,B" gives A 1 and B 2.
    columns.push_back({name, static_cast<std::int32_t>(columns.size() + 1)});
    if (comma == list.size()) break;
    start = comma + 1;
  }
  table = std::move(columns);
  return true;
}

std::string AttribFileText(const AttribTable& table) {
  std::string text;
  // CR LF, which WindowsTextMode turns back into LF.
  for (const AttribDef& def : table) text += std::to_string(def.id) + " " + def.name + "\r\n";
  return text;
}

}  // namespace attributes
