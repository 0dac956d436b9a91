#pragma once

// The census in the forms a user takes it out of the host in: TSV, CSV and JSON in UTF-8,
// the export byte for byte as Kitroll.dlu saves it, a page with a picture of each row in
// HTML, one census or one per input file.

#include <cstddef>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "output/output_options.h"
#include "record/census_record.h"

namespace kitroll {

// The census in `options.format`. The export is the bytes that Kitroll.dlu saves on Windows
// for the same census and options (the host's 8-bit text, lines end in CR LF), TSV its lines
// and fields in UTF-8 with LF (RenderTsv). JSON lists the refused inputs too (the
// other formats have no place for them) and carries `record`, when given. Given each
// entry's `objects`, JSON and the page mark the rows whose first object's texts do not
// tell all (RowNote).
std::string RenderCensus(const CensusTable& table, const AttribTable& attribs,
                         const OutputOptions& options, const CensusRecord* record = nullptr,
                         const std::vector<RowObjects>* objects = nullptr);

// Each input's census under its path, in input order (TSV and the export as
// AppendFileCensus lays them out); CSV and JSON add one table with a count column per file
// and the total; JSON lists the refused inputs and carries `record`.
std::string RenderPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                          const OutputOptions& options, const CensusRecord* record = nullptr);

}  // namespace kitroll
