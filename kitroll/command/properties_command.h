#pragma once

// `kitroll properties INPUT...`: the property names that the inputs' nodes carry, so that a
// user can pick the census's columns from them.

#include <string>
#include <vector>

#include "arguments.h"
#include "load_inputs.h"

namespace kitroll {

// One property name over all inputs, names compared without case as the columns are.
struct PropertyRow {
  std::string name;    // UTF-8, as first met
  std::string source;  // "file", "format" or "mesh"
  std::string type;    // of the first node met
  std::size_t nodes = 0;
  bool hasExample = false;
  std::string example;  // the first node's text as the column would show it, in UTF-8
};

// The rows in order of first appearance, over the loaded inputs' listing chunks. A name
// that no column can take (attributes::ColumnNameFault) is left out and added to `unfit`.
std::vector<PropertyRow> PropertyRows(const std::vector<LoadedInput>& loaded,
                                      std::vector<std::string>& unfit);

// TSV (a header line, then one line a row, LF line ends) or JSON, which lists the
// `refused` inputs too.
std::string RenderProperties(const std::vector<PropertyRow>& rows, Format format,
                             const std::vector<Refusal>& refused = {});

// Runs `kitroll properties` and returns its exit code; messages go to stderr, one line each.
int RunProperties(const CensusArguments& args);

}  // namespace kitroll
