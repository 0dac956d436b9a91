#pragma once

// The attribute file as the module reads it: through ReadAttribFile, after the C library
// of Windows has done what its text mode does; what the commands say of its lines beyond
// that; and the table that a list of column names makes.

#include <cstddef>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"

namespace attributes {

// The bytes as a Windows text-mode stream hands them out: CR LF read as LF, a lone CR
// kept, and nothing from the first Ctrl-Z (0x1A) on.
std::string WindowsTextMode(const std::string& bytes);

// The largest attribute file that is read: a line for every id that the module reads (five
// characters: -9999 to 99999), each as long as the longest line it takes, fits with room.
constexpr std::size_t kMaxAttribFileBytes = std::size_t{8} << 20;

// Reads the attribute file at `path` into `table` as the module reads it, and adds to
// `notes` what AttribLineNotes says of its lines. False with `error` naming the file and
// the reason when it cannot be read (ReadWholeFile: not a file, larger than
// kMaxAttribFileBytes, ...) or gives no attribute at all, where the module would show no
// column without a word.
bool ReadCheckedAttribFile(const std::string& path, AttribTable& table,
                           std::vector<std::string>& notes, std::string& error);

// One line for each line of `text` (as text mode gives it) that is neither blank nor a
// plain "ID NAME" of one piece, "PATH:LINE: ...": what the module reads from it, or that
// it reads nothing. Every line that gives an attribute is named, of the others the first
// few, then how many more.
std::vector<std::string> AttribLineNotes(const std::string& path, const std::string& text);

// The longest column name that `--columns` takes: one that fits a line of an attribute
// file as the module reads it.
constexpr std::size_t kMaxColumnName = 50;

// Empty when `name` (UTF-8) can name a column, else why not: it must be one word of at
// most kMaxColumnName characters of the host's text.
std::string ColumnNameFault(const std::string& name);

// The table that `--columns NAME,...` names: the names (UTF-8, made the host's text)
// numbered 1, 2, ... in order. False with `error` when a name cannot name a column
// (ColumnNameFault) or is given twice, compared without case as the import compares them.
bool ColumnsTable(const std::string& list, AttribTable& table, std::string& error);

// `table` as an attribute file that the module reads back as the same table.
std::string AttribFileText(const AttribTable& table);

}  // namespace attributes
