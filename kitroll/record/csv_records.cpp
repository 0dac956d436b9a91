/*
 * Splits CSV text into records in one pass, with `at` as the place in the text and `line` counted
 * along for the messages. Each round of ReadCsv's outer loop reads one record, and the inner loop
 * one field at a time. On failure, the records read before the fault stay in `records`.
 */
#include "record/csv_records.h"

namespace kitroll {

namespace {

// The length of the line end at `at`: CR LF, LF or a lone CR; 0 when there is none.
std::size_t LineEnd(const std::string& text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

bool ReadCsv(const std::string& text, CsvRecords& records, std::string& error) {
  records.clear();
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> record;
    if (const std::size_t end = LineEnd(text, at); end != 0) {
      // An empty line becomes a record with no fields, not one with a single empty field.
      records.push_back(std::move(record));
      at += end;
      ++line;
      continue;
    }
    // An unclosed quote runs to the end of the text, so its message names the line where the
    // record began.
    const std::size_t startLine = line;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
          if (at >= text.size()) {
            error = "line " + std::to_string(startLine) + ": a quoted field is never closed";
            return false;
          }
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              ++at;
              continue;
            }
            ++at;
            break;
          }
          // Only the LF counts, so a CR LF within quotes adds one line, not two.
          if (text[at] == '\n') ++line;
          field += text[at];
        }
        if (at < text.size() && text[at] != ',' && LineEnd(text, at) == 0) {
          error = "line " + std::to_string(line) + ": text after a quoted field";
          return false;
        }
      } else {
        while (at < text.size() && text[at] != ',' && LineEnd(text, at) == 0) field += text[at++];
      }
      record.push_back(std::move(field));
      if (at < text.size() && text[at] == ',') {
        ++at;
        // A comma means that another field follows: "a," gives "a" and an empty field, even at the
        // end of the text.
        continue;
      }
      at += LineEnd(text, at);
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return true;
}

}  // namespace kitroll
