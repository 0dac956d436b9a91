#pragma once

// The attribute table that a program imports with, as its command line gives it:
// --attributes FILE.att or --columns NAME,... (each instead of the other), --loose-names for
// the names, and the loading of the table with what the user is told of it.

#include <string>

#include <CLI/CLI.hpp>

#include "attrib/attrib_table.h"

namespace options {

// What the attribute options fill, and each option's help in the program's own words.
struct AttributeOptions {
  std::string& attributes;  // --attributes: the file; empty: none
  std::string& columns;     // --columns: the list of names; empty: none
  std::string attributesHelp;
  std::string columnsHelp;
};

// --attributes FILE.att and --columns NAME,..., which exclude each other.
void AddAttributeOptions(CLI::App& command, const AttributeOptions& options);

// --loose-names into `looseNames` (loose_names.h).
void AddLooseNamesOption(CLI::App& command, bool& looseNames, const std::string& help);

// Reads into `table` the attribute table that `columns` (ColumnsTable) or the attribute
// file `attributes` (ReadCheckedAttribFile) give, none without either. Each note on the
// file's lines and each error goes to stderr as "PROGRAM: ...". -1 when read, else the exit
// code: bad arguments for a list that names no table, unreadable for a file that cannot be
// read.
int LoadAttributeTable(const char* program, const std::string& attributes,
                       const std::string& columns, AttribTable& table);

}  // namespace options
