#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "attrib/attrib_table.h"

namespace {

// The pieces as the rules cut them: after each newline, or after 62 characters; each read
// as a C string, so a NUL ends its text.
AttribTable ExpectedTable(const char* data, std::size_t size) {
  AttribTable table;
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && end - start < kAttribPieceChars && data[end++] != '\n') {
    }
    std::string piece(data + start, end - start);
    AttribDef def;
    if (ParseAttribPiece(piece.c_str(), def)) table.push_back(def);
    start = end;
  }
  return table;
}

bool Plausible(const AttribDef& def) {
  if (def.name.empty() || def.name.size() > kAttribPieceChars - 1) return false;
  for (char c : def.name)
    if (c == '\0' || std::isspace(static_cast<unsigned char>(c))) return false;
  return def.id >= -9999 && def.id <= 99999;
}

}  // namespace

// Any bytes give a table: exactly that of the pieces the rules cut, each definition one
// word of at most 61 characters with an id of at most five characters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  AttribTable table;
  if (size > 0) {
    std::FILE* file = fmemopen(const_cast<char*>(text), size, "r");
    if (file == nullptr) std::abort();
    ReadAttribFile(file, table);
    std::fclose(file);
  }
  AttribTable expected = ExpectedTable(text, size);
  if (table.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].id != expected[i].id || table[i].name != expected[i].name) std::abort();
    if (!Plausible(table[i])) std::abort();
  }
  return 0;
}
