// Records of a CSV text as RFC 4180 has them: comma-separated fields, a field in double quotes
// may hold commas, line breaks and doubled quotes; CRLF or LF ends a record. A line that starts
// with '#' outside a quoted field is a comment, and a blank line is no record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cut {

struct CsvRecord {
  int line = 0;  // where the record starts, from 1
  std::vector<std::string> fields;
};

struct CsvError {
  int line = 0;
  std::string message;
};

// Splits `text` into records; a quote that opens and never closes, or stray characters after
// a closing quote, end the reading with an error on its line.
bool ReadCsvRecords(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

}  // namespace cut
