#pragma once

// The attribute file as the module reads it: through ReadAttribFile, after the C library
// of Windows has done what its text mode does; and the table that a list of column names
// makes.

#include <cstddef>
#include <string>

#include "attrib/attrib_table.h"

namespace minihost {

// The bytes as a Windows text-mode stream hands them out: CR LF read as LF, a lone CR
// kept, and nothing from the first Ctrl-Z (0x1A) on.
std::string WindowsTextMode(const std::string& bytes);

// Reads the attribute file at `path` into `table`; false with `error` naming the file and
// the reason when it cannot be read.
bool ReadAttribFileAsModule(const std::string& path, AttribTable& table, std::string& error);

// The longest column name that `--columns` takes: one that fits a line of an attribute
// file as the module reads it.
constexpr std::size_t kMaxColumnName = 50;

// The table that `--columns NAME,...` names: the names (UTF-8, made the host's text)
// numbered 1, 2, ... in order. False with `error` when a name is empty, holds white space
// or is longer than kMaxColumnName.
bool ColumnsTable(const std::string& list, AttribTable& table, std::string& error);

// `table` as an attribute file that the module reads back as the same table.
std::string AttribFileText(const AttribTable& table);

}  // namespace minihost
