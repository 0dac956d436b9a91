#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One attribute of an attribute file: its number keys the attribute's text chunk on a
// node, its one-word name heads its column and its entry in the editor's list.
struct AttribDef {
  std::string name;
  std::int32_t id;
};

// Attribute definitions in file order; numbers and names may repeat.
using AttribTable = std::vector<AttribDef>;

// The longest piece of a line that one read takes; the rest of a longer line is the next
// piece.
constexpr int kAttribPieceChars = 62;

// Matches one piece as "%5d %s" does: a number of at most five characters, sign included,
// then a word. True and `def` filled when both are there; `def` is untouched otherwise.
bool ParseAttribPiece(const char* piece, AttribDef& def);

// Reads `file` (opened in text mode) to its end in pieces of at most 62 characters and
// appends one definition for each piece that matches.
void ReadAttribFile(std::FILE* file, AttribTable& table);
