#include "attrib/attrib_table.h"

#include <cctype>

namespace {

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool ParseAttribPiece(const char* piece, AttribDef& def) {
  int id = 0;
  int wordStart = -1;
  // The word is taken by hand rather than with %s so that no buffer bounds it; what it
  // matches is the same run of non-space characters.
  if (std::sscanf(piece, "%5d %n", &id, &wordStart) != 1 || wordStart < 0) return false;
  const char* word = piece + wordStart;
  const char* end = word;
  while (*end != '\0' && !IsSpace(*end)) ++end;
  if (end == word) return false;
  def.name.assign(word, end);
  def.id = id;
  return true;
}

void ReadAttribFile(std::FILE* file, AttribTable& table) {
  char piece[kAttribPieceChars + 1];
  AttribDef def;
  while (std::fgets(piece, sizeof piece, file) != nullptr)
    if (ParseAttribPiece(piece, def)) table.push_back(def);
}
