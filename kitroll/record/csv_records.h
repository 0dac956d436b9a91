#pragma once

#include <string>
#include <vector>

namespace kitroll {

// One CSV record per line, an empty one for an empty line.
using CsvRecords = std::vector<std::vector<std::string>>;

// Reads RFC 4180 CSV (records ending in CR LF or LF, fields quoted where they hold a comma,
// quote or line break, quotes doubled). False with `error` giving the line of a quote that
// is never closed or is followed by more than a separator.
bool ReadCsv(const std::string& text, CsvRecords& records, std::string& error);

}  // namespace kitroll
