#include "record/saved_census.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

#include <nlohmann/json.hpp>

#include "record/census_record.h"
#include "record/csv_records.h"
#include "rows/row_match.h"
#include "record/size_heads.h"
#include "scene/host_text.h"
#include "scene/json_fault.h"
#include "scene/scene_file.h"

namespace kitroll {

namespace {

using Json = nlohmann::json;

// A count as the censuses write it, decimal digits with no sign: empty when `text` is one,
// else why not.
std::string CountFault(const std::string& text, std::int64_t& count) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return "is no number";
  count = 0;
  for (char c : text)
    if (__builtin_mul_overflow(count, 10, &count) || __builtin_add_overflow(count, c - '0', &count))
      return "is more than " + std::to_string(INT64_MAX) + ", the most that a count holds";
  return {};
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// The lines of a text file, each without its line end (CR LF or LF); none after a last line
// end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A TSV census, of all inputs or of each file on its own: the rows of every file as one,
// matched by path, counts added up, the texts of the first file that has the row.
class TsvReader {
 public:
  TsvReader(const std::string& name, const std::vector<std::string>& names)
      : name_(name), names_(names) {}

  bool Read(const std::string& bytes, OutputTable& table, std::string& error) {
    // kitroll's TSV is UTF-8; the module's export is the host's 8-bit text, where a name
    // that fits Latin-1 is no UTF-8 but for the rarest of names.
    utf8_ = scene::IsUtf8(bytes);
    const std::vector<std::string> lines = Lines(bytes);
    // Every census line has a tab; a line without one is the path over a file's census.
    const bool perFile = !lines.empty() && lines[0].find('\t') == std::string::npos;
    matcher_.StartCensus();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (perFile && (i == 0 || lines[i - 1].empty())) {
        if (i > 0) matcher_.StartCensus();
        continue;
      }
      if (perFile && line.empty()) continue;
      if (!Row(line, i + 1, error)) return false;
    }
    for (std::size_t i = 0; i < (texts_ ? *texts_ : names_.size()); ++i)
      table.columns.push_back(i < names_.size() ? names_[i] : "Text " + std::to_string(i + 1));
    for (std::size_t row : matcher_.TreeOrder()) table.rows.push_back(std::move(rows_[row]));
    return true;
  }

 private:
  bool Row(const std::string& line, std::size_t number, std::string& error) {
    std::vector<std::string> fields = SplitTabs(line);
    const std::string where = name_ + ":" + std::to_string(number) + ": ";
    if (fields.size() < 2) {
      error = where + "expected a name and a count, tab-separated";
      return false;
    }
    if (!texts_) texts_ = fields.size() - 2;
    if (fields.size() - 2 != *texts_) {
      error = where + std::to_string(fields.size()) + " fields, where the first line has " +
              std::to_string(*texts_ + 2);
      return false;
    }
    OutputRow row;
    const std::string& indented = fields[0];
    std::size_t spaces = 0;
    while (spaces + 2 < indented.size() && indented.compare(spaces, 2, "  ") == 0) spaces += 2;
    row.name = Text(indented.substr(spaces));
    std::int64_t count = 0;
    if (const std::string fault = CountFault(fields[1], count); !fault.empty()) {
      error = where + "count \"" + fields[1] + "\" " + fault;
      return false;
    }
    const RowMatcher::Match match = matcher_.Next(static_cast<int>(spaces / 2), row.name);
    if (!match.added) {
      std::int64_t& total = rows_[match.row].counts[0];
      if (__builtin_add_overflow(total, count, &total)) {
        error = where + "count " + fields[1] + " takes the files' total of \"" + row.name +
                "\" beyond " + std::to_string(INT64_MAX) + ", the most that a count holds";
        return false;
      }
      return true;
    }
    row.level = matcher_.Level(match.row);
    row.counts = {count};
    for (std::size_t i = 2; i < fields.size(); ++i) {
      if (fields[i] == " ")
        row.texts.emplace_back();
      else
        row.texts.emplace_back(Text(fields[i]));
    }
    rows_.push_back(std::move(row));
    return true;
  }

  std::string Text(const std::string& field) const {
    return utf8_ ? field : scene::HostTextToUtf8(field);
  }

  const std::string& name_;
  const std::vector<std::string>& names_;
  bool utf8_ = false;                 // the census is UTF-8, else the host's 8-bit text
  std::optional<std::size_t> texts_;  // texts a line, from the first line
  RowMatcher matcher_;
  std::vector<OutputRow> rows_;  // in order of first appearance
};

// A CSV text field as it was before the writer's guard: a "'" that it put before a text that
// a spreadsheet would take for a formula (one starting with =, +, -, @, a tab or a CR) is
// not part of the text.
std::string Unguarded(const std::string& field) {
  if (field.size() >= 2 && field[0] == '\'' &&
      std::string_view("=+-@\t\r").find(field[1]) != std::string_view::npos)
    return field.substr(1);
  return field;
}

// Whether each total that a saved census gives (none where it wrote none) is what its counts
// give (NestedTotals); false with `error` naming `name` and the first row's place in `where`
// that is not. A hand-edited total is refused, not put right: which number is wrong is not
// known.
bool TotalsAgree(const std::string& name, const std::vector<std::optional<std::int64_t>>& totals,
                 const std::vector<std::optional<std::int64_t>>& given,
                 const std::vector<std::string>& where, std::string& error) {
  for (std::size_t r = 0; r < totals.size(); ++r) {
    if (totals[r] == given[r]) continue;
    const auto said = [](const std::optional<std::int64_t>& total) {
      return total ? std::to_string(*total) : std::string("none (beyond 63 bits)");
    };
    error = name + ": " + where[r] + ": total " + said(given[r]) +
            " is not the count times the counts of the rows it is nested in, " + said(totals[r]) +
            "; a census whose numbers disagree is not read";
    return false;
  }
  return true;
}

// A CSV census, of all inputs or of each file on its own (then its combined table). Its heads
// may say the sizes' unit, and its rows' totals, where it has them, must be what their
// counts give: a total that is not is refused, never taken for a column or put right.
class CsvReader {
 public:
  explicit CsvReader(const std::string& name) : name_(name) {}

  bool Read(const std::string& bytes, OutputTable& table, std::string& error) {
    CsvRecords records;
    if (!ReadCsv(bytes, records, error)) {
      error = name_ + ": " + error;
      return false;
    }
    // A census of each file on its own ends in their combined table, after "All files".
    std::size_t files = 0;
    std::size_t header = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].size() == 2 && records[i][0] == "File") ++files;
      if (records[i].size() == 1 && records[i][0] == "All files") header = i + 1;
    }
    // Counts: one per file then their sum (older censuses: the sum headed "Total"), or one.
    const std::size_t counts = header == 0 ? 1 : files + 1;
    if (header >= records.size() || records[header].size() < 2 + counts ||
        records[header][0] != "Level" || records[header][1] != "Name") {
      error = name_ + ": not a census of kitroll in CSV: no header Level,Name,...";
      return false;
    }
    const std::vector<std::string>& head = records[header];
    // Censuses before the total have none; after it, "Total" follows the sum of the counts.
    const bool totals =
        head.size() > 2 + counts && head[1 + counts] == "Count" && head[2 + counts] == "Total";
    const std::size_t texts = 2 + counts + (totals ? 1 : 0);
    for (std::size_t i = texts; i < head.size(); ++i) {
      ColumnHeadParts parts = SplitColumnHead(Unguarded(head[i]));
      table.columns.push_back(std::move(parts.name));
      table.units.push_back(std::move(parts.said));
    }
    // A blank line ends no table: rows after it, as an editor may leave them, are rows too.
    OutputTable counted;  // each row's count per file, for the totals
    std::vector<std::optional<std::int64_t>> given;
    std::vector<std::string> where;
    for (std::size_t i = header + 1; i < records.size(); ++i) {
      if (records[i].empty()) continue;
      if (!Row(records[i], i + 1, head.size(), counts, texts, table, error)) return false;
      counted.rows.push_back({table.rows.back().level, {}, nullptr, {}, {}, {}});
      for (std::size_t c = 0; c < (counts == 1 ? 1 : counts - 1); ++c)
        if (!Count(records[i][2 + c], i + 1, "count", counted.rows.back().counts, error))
          return false;
      std::int64_t sum = 0;
      bool over = false;
      for (std::int64_t count : counted.rows.back().counts)
        over = over || __builtin_add_overflow(sum, count, &sum);
      if (over || sum != table.rows.back().counts.front()) {
        error = name_ + ": record " + std::to_string(i + 1) + ": count " + records[i][1 + counts] +
                " is not the sum of the files' counts" +
                (over ? std::string() : ", " + std::to_string(sum));
        return false;
      }
      if (totals) {
        std::vector<std::int64_t> total;
        if (!records[i][texts - 1].empty() &&
            !Count(records[i][texts - 1], i + 1, "total", total, error))
          return false;
        given.push_back(total.empty() ? std::nullopt : std::optional(total.front()));
        where.push_back("record " + std::to_string(i + 1));
      }
    }
    return !totals || TotalsAgree(name_, NestedTotals(counted), given, where, error);
  }

 private:
  bool Count(const std::string& field, std::size_t number, const char* what,
             std::vector<std::int64_t>& into, std::string& error) {
    std::int64_t count = 0;
    if (const std::string fault = CountFault(field, count); !fault.empty()) {
      error = name_ + ": record " + std::to_string(number) + ": " + what + " \"" + field + "\" " +
              fault;
      return false;
    }
    into.push_back(count);
    return true;
  }

  bool Row(const std::vector<std::string>& record, std::size_t number, std::size_t fields,
           std::size_t counts, std::size_t texts, OutputTable& table, std::string& error) {
    const std::string where = name_ + ": record " + std::to_string(number) + ": ";
    if (record.size() != fields) {
      error = where + std::to_string(record.size()) + " fields, where its header has " +
              std::to_string(fields);
      return false;
    }
    std::int64_t level = 0;
    if (!CountFault(record[0], level).empty() || level > scene::kMaxSceneDepth) {
      error = where + "level \"" + record[0] + "\" is no level";
      return false;
    }
    OutputRow row;
    // The last count is the row's count of all files.
    if (!Count(record[1 + counts], number, "count", row.counts, error)) return false;
    row.level = static_cast<int>(level);
    row.name = Unguarded(record[1]);
    for (std::size_t i = texts; i < record.size(); ++i) {
      if (record[i].empty())
        row.texts.emplace_back();
      else
        row.texts.emplace_back(Unguarded(record[i]));
    }
    table.rows.push_back(std::move(row));
    return true;
  }

  const std::string& name_;
};

// The document as the library builds it, and where and why it stopped where it could not.
class DomReader {
 public:
  explicit DomReader(Json& document) : dom_(document, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) { return dom_.start_object(size); }
  bool key(Json::string_t& name) { return dom_.key(name); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t size) { return dom_.start_array(size); }
  bool end_array() { return dom_.end_array(); }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) {
    position = at;
    message = ex.what();
    return false;
  }

  std::size_t position = 0;
  std::string message;

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& name) : name_(name) {}

  bool Read(const std::string& bytes, OutputTable& table, std::string& error,
            std::optional<CensusSettings>* settings) {
    Json document;
    // Parsed whole: a callback that drops the record makes the parser go over each
    // object's parent again after it, which grows with the rows.
    DomReader reader(document);
    if (!Json::sax_parse(bytes, &reader)) {
      // The parser's position is one past the character it stopped at.
      error = name_ + ":" +
              scene::JsonFaultAt(bytes, reader.position > 0 ? reader.position - 1 : 0,
                                 scene::JsonSyntaxMessage(reader.message));
      return false;
    }
    if (document.is_object() && document.contains("version")) {
      const Json& version = document["version"];
      if (!version.is_number_integer() || version.get<std::int64_t>() != kJsonCensusVersion) {
        error = name_ + ": version: " + version.dump() + ", where this kitroll reads version " +
                std::to_string(kJsonCensusVersion);
        return false;
      }
      if (settings != nullptr) {
        CensusSettings made;
        if (!ReadCensusSettings(bytes, name_, made, error)) return false;
        *settings = std::move(made);
      }
    }
    const bool perFile = document.is_object() && document.contains("combined");
    const Json* columns =
        document.is_object() && document.contains("columns") ? &document["columns"] : nullptr;
    const Json* rows =
        perFile && document["combined"].is_object() && document["combined"].contains("rows")
            ? &document["combined"]["rows"]
        : document.is_object() && document.contains("rows") ? &document["rows"]
                                                            : nullptr;
    if (columns == nullptr || rows == nullptr) {
      error = name_ + ": not a census of kitroll in JSON: no \"columns\" and \"rows\"";
      return false;
    }
    if (!columns->is_array() || !std::all_of(columns->begin(), columns->end(),
                                             [](const Json& c) { return c.is_string(); })) {
      error = name_ + ": columns: expected an array of strings";
      return false;
    }
    for (const Json& column : *columns) table.columns.push_back(column.get<std::string>());
    return Rows(*rows, perFile ? "combined.rows" : "rows", table, error);
  }

 private:
  // The rows in display order, nested rows after their parent, walked without recursion.
  bool Rows(const Json& top, const std::string& where, OutputTable& table, std::string& error) {
    struct Open {
      const Json* rows;
      std::size_t next;
    };
    std::vector<Open> open{{&top, 0}};
    auto path = [&] {
      std::string text = where;
      for (std::size_t i = 0; i < open.size(); ++i)
        text += (i == 0 ? "[" : "].rows[") + std::to_string(open[i].next - 1);
      return text + "]";
    };
    if (!top.is_array()) {
      error = name_ + ": " + where + ": expected an array";
      return false;
    }
    // The rows that give a total (older censuses have none), with their counts per file.
    OutputTable counted;
    std::vector<std::optional<std::int64_t>> given;
    std::vector<std::string> places;
    while (!open.empty()) {
      Open& at = open.back();
      if (at.next == at.rows->size()) {
        open.pop_back();
        continue;
      }
      const Json& item = (*at.rows)[at.next++];
      const std::string fault = RowFault(item, table.columns.size());
      if (!fault.empty()) {
        error = name_ + ": " + path() + fault;
        return false;
      }
      OutputRow row;
      row.level = static_cast<int>(open.size() - 1);
      row.name = item["name"].get<std::string>();
      row.counts = {item["count"].get<std::int64_t>()};
      for (const Json& text : item["texts"])
        row.texts.push_back(text.is_null() ? std::nullopt : std::optional(text.get<std::string>()));
      counted.rows.push_back({row.level, {}, nullptr, Counts(item), {}, {}});
      given.push_back(item.contains("total") && item["total"].is_number_unsigned()
                          ? std::optional(item["total"].get<std::int64_t>())
                          : std::nullopt);
      places.push_back(item.contains("total") ? path() : std::string());
      table.rows.push_back(std::move(row));
      if (item["rows"].empty()) continue;
      if (open.size() > static_cast<std::size_t>(scene::kMaxSceneDepth)) {
        error = name_ + ": " + path() + ": rows nested deeper than " +
                std::to_string(scene::kMaxSceneDepth) + " levels";
        return false;
      }
      open.push_back(Open{&item["rows"], 0});
    }
    const std::vector<std::optional<std::int64_t>> totals = NestedTotals(counted);
    for (std::size_t r = 0; r < totals.size(); ++r)
      if (places[r].empty()) given[r] = totals[r];
    return TotalsAgree(name_, totals, given, places, error);
  }

  // A row's count per file where the combined table gives them, else its count.
  static std::vector<std::int64_t> Counts(const Json& item) {
    if (!item.contains("counts")) return {item["count"].get<std::int64_t>()};
    return item["counts"].get<std::vector<std::int64_t>>();
  }

  // What is wrong with a row, as ".member: what"; empty when nothing is.
  static std::string RowFault(const Json& item, std::size_t columns) {
    if (!item.is_object()) return ": expected an object";
    if (!item.contains("name") || !item["name"].is_string()) return ".name: expected a string";
    if (!item.contains("count") || !item["count"].is_number_unsigned() ||
        item["count"].get<std::uint64_t>() > INT64_MAX)
      return ".count: expected a count";
    if (!item.contains("texts") || !item["texts"].is_array() || item["texts"].size() != columns)
      return ".texts: expected one text or null per column";
    for (const Json& text : item["texts"])
      if (!text.is_null() && !text.is_string()) return ".texts: expected strings or null";
    if (!item.contains("rows") || !item["rows"].is_array()) return ".rows: expected an array";
    const auto isCount = [](const Json& n) {
      return n.is_number_unsigned() && n.get<std::uint64_t>() <= INT64_MAX;
    };
    if (item.contains("total") && !item["total"].is_null() && !isCount(item["total"]))
      return ".total: expected a count or null";
    if (item.contains("counts") &&
        (!item["counts"].is_array() ||
         !std::all_of(item["counts"].begin(), item["counts"].end(), isCount)))
      return ".counts: expected an array of counts";
    return {};
  }

  const std::string& name_;
};

// Stops at the first key of the document.
struct FirstKey : nlohmann::json_sax<Json> {
  std::string first;
  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t) override { return false; }
  bool number_unsigned(number_unsigned_t) override { return false; }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool string(string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t& name) override {
    first = name;
    return false;
  }
  bool end_object() override { return false; }
  bool start_array(std::size_t) override { return false; }
  bool end_array() override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<SavedForm> SavedFormOfName(const std::string& path) {
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  if (extension == ".txt" || extension == ".tsv") return SavedForm::kTsv;
  if (extension == ".csv") return SavedForm::kCsv;
  return std::nullopt;
}

bool IsJsonCensus(const std::string& bytes) {
  FirstKey first;
  Json::sax_parse(bytes, &first, Json::input_format_t::json, false);
  for (const char* member : {"version", "columns", "rows", "files", "combined", "census"})
    if (first.first == member) return true;
  return false;
}

bool ReadSavedCensus(const std::string& bytes, SavedForm form, const std::string& name,
                     const std::vector<std::string>& tsvNames, OutputTable& table,
                     std::string& error, std::optional<CensusSettings>* settings) {
  table = OutputTable{};
  if (settings != nullptr) settings->reset();
  // As Windows editors save a text file in UTF-8; JSON's parser passes it by itself.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = form != SavedForm::kJson && bytes.rfind(kByteOrderMark, 0) == 0;
  const std::string unmarked = marked ? bytes.substr(kByteOrderMark.size()) : std::string();
  const std::string& text = marked ? unmarked : bytes;
  try {
    switch (form) {
      case SavedForm::kTsv:
        return TsvReader(name, tsvNames).Read(text, table, error);
      case SavedForm::kCsv:
        return CsvReader(name).Read(text, table, error);
      case SavedForm::kJson:
        return JsonReader(name).Read(bytes, table, error, settings);
    }
  } catch (const std::bad_alloc&) {
    error = name + ": too large to read (out of memory)";
  }
  return false;
}

}  // namespace kitroll
