/*
 * Walks the text once with a single index, building one record per round and counting lines for
 * the error messages. On an error the records read before it stay in `records`.
 */
#include "cut/csv_records.h"

namespace cut {
namespace {

// A CR without LF is ordinary text. The caller must make sure that i is inside the text.
bool AtLineEnd(std::string_view text, std::size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

std::size_t SkipLineEnd(std::string_view text, std::size_t i) {
  return text[i] == '\r' ? i + 2 : i + 1;
}

// A lone field of spaces or tabs counts as blank even when it was quoted.
bool Blank(const CsvRecord& record) {
  return record.fields.size() == 1 &&
         record.fields[0].find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

bool ReadCsvRecords(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '#') {  // a comment runs to the end of its line
      while (i < text.size() && !AtLineEnd(text, i)) ++i;
      if (i < text.size()) i = SkipLineEnd(text, i);
      ++line;
      continue;
    }
    CsvRecord record;
    record.line = line;
    std::string field;
    for (;;) {
      if (i < text.size() && text[i] == '"') {
        // Kept because `line` moves on inside the field, and the error should point at the opening
        // quote.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) {
            error = {opened, "a quoted field that is never closed"};
            return false;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              // "a""b" in quotes yields a"b.
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Counting only LF makes a CR LF inside quotes one line; the field keeps both
          // characters.
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && !AtLineEnd(text, i)) {
          error = {line, "characters after a closing quote"};
          return false;
        }
      } else {
        while (i < text.size() && text[i] != ',' && !AtLineEnd(text, i)) {
          if (text[i] == '"') {
            error = {line, "a quote inside a field that does not start with one"};
            return false;
          }
          field += text[i++];
        }
      }
      record.fields.push_back(std::move(field));
      field.clear();
      // After a comma another field always follows, so "a," at the end of the text gives "a" and
      // an empty field.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size()) i = SkipLineEnd(text, i);
    ++line;
    if (!Blank(record)) records.push_back(std::move(record));
  }
  return true;
}

}  // namespace cut
