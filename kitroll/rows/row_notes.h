#pragma once

// The notes on rows whose first object's texts do not tell all, as the outputs say them.

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "rows/census_rows.h"
#include "rows/row_objects.h"

namespace kitroll {

// The note on a row whose first object is `first` and that holds `held`, its texts those of
// `shown`; the groups merged into it only `withGroups` (without subgroups no member is shown,
// so none is missing).
RowNote NoteOf(INode* first, const RowObjects& held, const AttribTable& shown, bool withGroups);

// The rows of one census that have a note, as CensusRows gives them, in table order: what
// NoteLines needs of a census without making all its rows.
OutputTable NotedRows(const CensusTable& table, const std::vector<RowObjects>& objects,
                      const AttribTable& attribs, const RowShape& options);

// "30 objects in 16 variants of Length, Width", for a row whose texts vary; the columns are
// the table's.
std::string VariesText(const OutputRow& row, const std::vector<std::string>& columns);

// "Bookcase (v2.gltf): merged into the first Bookcase's row, its members not counted: 2 of
// them are like none of the first's", for a row that merged groups unwalked.
std::string MergesText(const OutputRow& row);

// What stderr says of the table's notes: a line for the rows whose texts vary and one for
// the rows that merged groups, each naming the first few rows and how many more; none where
// no row has such a note.
std::vector<std::string> NoteLines(const OutputTable& table);

}  // namespace kitroll
