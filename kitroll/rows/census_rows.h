#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "rows/row_objects.h"

namespace kitroll {

// What the texts of a row's first object do not say of the rest of the row.
struct RowNote {
  std::vector<std::size_t> varying;  // the columns whose texts differ among its objects
  std::int64_t variants = 0;         // the sets of texts its objects have, where some vary
  std::int64_t unlike = 0;           // its objects whose texts are not the row's
  // Groups merged into the row without their members walked, while these differ from the
  // first group's (so that the member rows do not count them), and their members that are
  // like none of the first group's.
  std::int64_t groups = 0;
  std::int64_t uncounted = 0;
  std::string firstGroupInput;  // the path of the first such group's input
};

// Which of a census's rows and columns the outputs show.
struct RowShape {
  bool ignoreAttributes = false;
  bool showSubgroups = true;
};

// A census row as the UTF-8 outputs show it.
struct OutputRow {
  int level = 0;  // 0 for a top-level row, its parent's level + 1 for a nested one
  std::string name;
  INode* node = nullptr;                          // the first object counted in the row
  std::vector<std::int64_t> counts;               // one per census, 0 where a census lacks the row
  std::vector<std::optional<std::string>> texts;  // one per column; none for a missing text
  RowNote note{};                                 // empty where the objects are not known
  std::int64_t Count() const;  // its counts added up: its count over every census
};

// Rows in display order: each nested row after its parent and its parent's earlier rows.
struct OutputTable {
  std::vector<std::string> columns;  // the attribute names, none when attributes are ignored
  std::vector<OutputRow> rows;
  // Per column, what a saved census's head said of its unit after the name ("mm, to 0.5",
  // size_heads.h); empty where it said nothing, and for every other table.
  std::vector<std::string> units{};
};

// Each row's pieces to make: its count times the counts of the rows it is nested in, census
// by census (a census's count of a nested row is per piece of its parent), added up over
// the censuses; at the top level, or flat, the count. None where a total or a product on the
// way does not fit 63 bits.
std::vector<std::optional<std::int64_t>> NestedTotals(const OutputTable& table);

// The union of the censuses' rows, in order of first appearance under each parent. Rows of
// different censuses are one row when their chains of names from the top-level row down
// match; where one parent holds two rows of one name (a member and a nested group head),
// the n-th of each census match. Names and texts become UTF-8 (scene::HostTextToUtf8),
// texts are those of the first census with the row, and without subgroups only depth-0
// entries count, as the module writes them. `objects`, where given (one per census, or
// null for a census whose objects are not known), fill the rows' notes: over every object
// that the censuses counted into the row, and, with subgroups, the groups merged into it.
OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const RowShape& options,
                      const std::vector<const std::vector<RowObjects>*>& objects = {});

// The rows of one census: UnionRows of that census alone.
OutputTable CensusRows(const CensusTable& table, const AttribTable& attribs,
                       const RowShape& options, const std::vector<RowObjects>* objects = nullptr);

// The node's text of each attribute as a row shows it, UTF-8; none where it has none.
std::vector<std::optional<std::string>> NodeTexts(INode* node, const AttribTable& attribs);

// `text` with every byte that starts no well-formed UTF-8 sequence as U+FFFD, for paths
// from the command line in UTF-8 output.
std::string ValidUtf8(const std::string& text);

}  // namespace kitroll
