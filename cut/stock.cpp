/*
 * Turns the text of a stock list in CSV into checked stock items, or into errors that carry the
 * file name and line. ParseStock checks the size, the encoding, the records and the header in that
 * order, and a failure at one stage ends the reading. Each later row then goes through a
 * LineReader of its own, from which ReadItem fills one item, converting sizes to Length and
 * putting defaults where kerf or trim is left out. The result is all or nothing: one error empties
 * the items.
 */
#include "cut/stock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "cut/csv_records.h"
#include "cut/text_case.h"

namespace cut {
namespace {

// The order matters: kNames is indexed by it, and Size refuses an empty field only for columns
// before kRequired.
enum Column {
  kMaterial,
  kKind,
  kThickness,
  kLength,
  kWidth,
  kPrice,
  kKerf,
  kTrim,
  kGrain,
  kDensity,
  kColumns
};
constexpr std::array<const char*, kColumns> kNames = {"material", "kind",   "thickness", "length",
                                                      "width",    "price",  "kerf",      "trim",
                                                      "grain",    "density"};
constexpr int kRequired = 5;  // the first five columns

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one. A stray
    // continuation byte such as 0x80 matches no pattern and gives -1.
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // 0xC0 and 0xC1 could only begin overlong forms, and four-byte leads above 0xF4 lie beyond
    // U+10FFFF.
    if (more < 0 || (more == 1 && c < 0xC2) || (more == 3 && c > 0xF4)) return false;
    if (i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    if (more == 2) {  // neither overlong nor a surrogate
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return false;
    }
    if (more == 3) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) return false;
    }
    i += more + 1;
  }
  return true;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A plain decimal number: digits, an optional point and exponent; finite.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus but no plus, so a plus is stepped over here.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  // Comparing ptr with end refuses trailing text, as in "18mm"; isfinite refuses "inf" and "nan",
  // which from_chars itself reads.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct LineReader {
  const std::array<int, kColumns>& where;  // field index of each column, -1 when absent
  const CsvRecord& record;
  double mmPerUnit;
  std::string problem;

  std::string Field(Column c) const {
    // A column missing from the header reads like an empty field. The index is in range because
    // ParseStock has already matched the row's field count to the header's.
    return where[c] < 0 ? std::string() : Trimmed(record.fields[where[c]]);
  }

  bool Fail(std::string message) {
    // The first problem of a row is the one reported; later calls leave it alone. Returning false
    // lets a caller fail and return in one statement.
    if (problem.empty()) problem = std::move(message);
    return false;
  }

  // A size in the file's unit; `positive` refuses zero too. Absent optional fields keep `out`.
  bool Size(Column c, bool positive, Length& out) {
    const std::string text = Field(c);
    if (text.empty()) return c < kRequired ? Fail(std::string("no ") + kNames[c]) : true;
    const auto value = Number(text);
    if (!value) return Fail(std::string(kNames[c]) + " \"" + text + "\" is no finite number");
    const double mm = *value * mmPerUnit;
    if (mm < 0 || (positive && mm == 0))
      return Fail(std::string(kNames[c]) + " " + text +
                  (positive ? " is not above 0" : " is negative"));
    // Tested in mm, before the conversion, so that FromMm gets no value beyond the limit.
    if (mm > kLargestMm) return Fail(std::string(kNames[c]) + " " + text + " is larger than 100 m");
    out = FromMm(mm);
    // A size such as 0.0001 mm passes the test against 0 above but becomes a Length of 0.
    if (positive && out == 0)
      return Fail(std::string(kNames[c]) + " " + text + " is below 1 micrometre");
    return true;
  }

  bool Amount(Column c, std::optional<double>& out) {
    const std::string text = Field(c);
    // An empty field leaves the value unset rather than 0; ChooseSizes compares by volume as soon
    // as one size has no price.
    if (text.empty()) return true;
    const auto value = Number(text);
    if (!value) return Fail(std::string(kNames[c]) + " \"" + text + "\" is no finite number");
    if (*value < 0) return Fail(std::string(kNames[c]) + " " + text + " is negative");
    out = *value;
    return true;
  }
};

bool ReadItem(LineReader& r, StockItem& item) {
  item.line = r.record.line;
  item.material = r.Field(kMaterial);
  if (item.material.empty()) return r.Fail("no material");
  const std::string kind = Lowered(r.Field(kKind));
  if (kind.empty()) return r.Fail("no kind");
  if (kind == "sheet") {
    item.kind = StockKind::kSheet;
  } else if (kind == "bar") {
    item.kind = StockKind::kBar;
  } else {
    return r.Fail("kind \"" + r.Field(kKind) + "\" is neither sheet nor bar");
  }
  // From the second call on, the call stands before `&& ok`, so that each field is still read
  // after a failure; `problem` keeps the earliest.
  bool ok = r.Size(kThickness, true, item.thickness);
  ok = r.Size(kLength, true, item.length) && ok;
  ok = r.Size(kWidth, true, item.width) && ok;
  item.kerfAssumed = r.Field(kKerf).empty();
  item.trimAssumed = r.Field(kTrim).empty();
  item.grainAssumed = r.Field(kGrain).empty();
  // Set before Size runs, since Size leaves its target untouched when the field is empty.
  item.kerf = FromMm(kDefaultKerfMm);
  item.trim = FromMm(kDefaultTrimMm);
  ok = r.Size(kKerf, false, item.kerf) && ok;
  ok = r.Size(kTrim, false, item.trim) && ok;
  ok = r.Amount(kPrice, item.price) && ok;
  ok = r.Amount(kDensity, item.density) && ok;
  const std::string grain = Lowered(r.Field(kGrain));
  if (grain == "yes") {
    item.grain = true;
  } else if (grain == "no") {
    item.grain = false;
  } else if (!grain.empty()) {
    return r.Fail("grain \"" + r.Field(kGrain) + "\" is neither yes nor no");
  }
  if (!ok) return false;
  // A sheet is cut in both directions, so its shorter side counts; for a bar only the length does.
  const Length narrow =
      item.kind == StockKind::kSheet ? std::min(item.length, item.width) : item.length;
  if (item.kerf >= narrow)
    return r.Fail("the kerf is as wide as the " +
                  std::string(item.kind == StockKind::kSheet ? "sheet" : "bar") + " or wider");
  const bool sheet = item.kind == StockKind::kSheet;
  if (Usable(item.length, item.trim, item.kerf) <= 0 ||
      (sheet && Usable(item.width, item.trim, item.kerf) <= 0))
    return r.Fail("the trim and its kerf leave nothing of the " +
                  std::string(sheet ? "sheet" : "bar"));
  return true;
}

}  // namespace

// Trimming costs a strip and a kerf at both ends: 1000 with trim 10 and kerf 3 leaves 974. Without
// trim no edge cut is made, so the whole side stays. The result can be 0 or less, which ReadItem
// refuses. TrimmedSheet arrives at the same size by cutting.
Length Usable(Length side, Length trim, Length kerf) {
  return trim > 0 ? side - 2 * (trim + kerf) : side;
}

StockRead ParseStock(std::string_view text, const std::string& fileName,
                     const StockOptions& options) {
  StockRead read;
  const auto refuse = [&](int line, const std::string& message) {
    read.errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
  };
  if (text.size() > options.maxBytes) {
    refuse(1, "the file is larger than " + std::to_string(options.maxBytes) + " bytes");
    return read;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!ValidUtf8(text)) {
    int line = 1;  // the first line with a byte that is no UTF-8
    std::size_t start = 0;
    // Each line can be checked alone because a newline byte is never part of a longer UTF-8
    // sequence. If the loop runs out of newlines, the bad byte is in the last line, which `line`
    // then names.
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos &&
                          ValidUtf8(text.substr(start, end - start));
         start = end + 1)
      ++line;
    refuse(line, "the text is not UTF-8");
    return read;
  }
  std::vector<CsvRecord> records;
  CsvError csv;
  if (!ReadCsvRecords(text, records, csv)) {
    refuse(csv.line, csv.message);
    return read;
  }
  if (records.empty()) {
    refuse(1, "no header row");
    return read;
  }
  std::array<int, kColumns> where;
  where.fill(-1);
  const CsvRecord& header = records[0];
  bool headerOk = true;
  // Columns may stand in any order and letter case. The header's problems are all collected before
  // giving up, whatever allErrors says.
  for (std::size_t f = 0; f < header.fields.size(); ++f) {
    const std::string name = Lowered(Trimmed(header.fields[f]));
    int c = 0;
    while (c < kColumns && name != kNames[c]) ++c;
    if (c == kColumns) {
      refuse(header.line, "unknown column \"" + Trimmed(header.fields[f]) + "\"");
      headerOk = false;
    } else if (where[c] >= 0) {
      refuse(header.line, "column " + name + " appears twice");
      headerOk = false;
    } else {
      where[c] = static_cast<int>(f);
    }
  }
  for (int c = 0; c < kRequired; ++c) {
    if (where[c] < 0) {
      refuse(header.line, std::string("no column ") + kNames[c]);
      headerOk = false;
    }
  }
  if (!headerOk) return read;
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (!read.errors.empty() && !options.allErrors) break;
    const CsvRecord& record = records[r];
    if (record.fields.size() != header.fields.size()) {
      refuse(record.line, std::to_string(record.fields.size()) + " fields where the header has " +
                              std::to_string(header.fields.size()));
      continue;
    }
    // Counts accepted items, so with a limit of 2 a row that follows two good ones is refused.
    // This ends the reading even under allErrors.
    if (read.items.size() >= options.maxItems) {
      refuse(record.line, "more than " + std::to_string(options.maxItems) + " stock lines");
      break;
    }
    LineReader reader{where, record, options.mmPerUnit, {}};
    StockItem item;
    if (ReadItem(reader, item)) {
      read.items.push_back(std::move(item));
    } else {
      refuse(record.line, reader.problem);
    }
  }
  // A caller never gets part of a list: items read before or after a bad row are dropped too.
  if (!read.errors.empty()) read.items.clear();
  return read;
}

}  // namespace cut
