#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "output/census_output.h"

namespace kitroll {

// A census row as the UTF-8 outputs show it.
struct OutputRow {
  int level = 0;  // 0 for a top-level row, its parent's level + 1 for a nested one
  std::string name;
  INode* node = nullptr;                          // the first object counted in the row
  std::vector<std::int64_t> counts;               // one per census, 0 where a census lacks the row
  std::vector<std::optional<std::string>> texts;  // one per column; none for a missing text
  std::int64_t Total() const;
};

// Rows in display order: each nested row after its parent and its parent's earlier rows.
struct OutputTable {
  std::vector<std::string> columns;  // the attribute names, none when attributes are ignored
  std::vector<OutputRow> rows;
};

// The union of the censuses' rows, in order of first appearance under each parent. Rows of
// different censuses are one row when their chains of names from the top-level row down
// match; where one parent holds two rows of one name (a member and a nested group head),
// the n-th of each census match. Names and texts become UTF-8 (minihost::HostTextToUtf8),
// texts are those of the first census with the row, and without subgroups only depth-0
// entries count, as the module writes them.
OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const OutputOptions& options);

// The rows of one census: UnionRows of that census alone.
OutputTable CensusRows(const CensusTable& table, const AttribTable& attribs,
                       const OutputOptions& options);

// The node's text of each attribute as a row shows it, UTF-8; none where it has none.
std::vector<std::optional<std::string>> NodeTexts(INode* node, const AttribTable& attribs);

// `text` with every byte that starts no well-formed UTF-8 sequence as U+FFFD, for paths
// from the command line in UTF-8 output.
std::string ValidUtf8(const std::string& text);

}  // namespace kitroll
