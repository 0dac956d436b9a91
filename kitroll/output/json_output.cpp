#include "output/json_output.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "record/record_format.h"

namespace kitroll {

namespace {

using Json = nlohmann::ordered_json;

// What the row's texts do not tell, where it has a note: the columns whose texts its objects
// differ in, how many sets of texts they have and how many are unlike the row's texts; the
// groups merged into it unwalked whose members differ from the first's, and how many of
// their members are like none of the first's.
void Notes(Json& item, const OutputRow& row, const std::vector<std::string>& columns) {
  const RowNote& note = row.note;
  if (!note.varying.empty()) {
    Json varies = Json::array();
    for (std::size_t c : note.varying) varies.push_back(columns[c]);
    item["varies"] = std::move(varies);
    item["variants"] = note.variants;
    item["unlike"] = note.unlike;
  }
  if (note.groups > 0) {
    item["mergedGroups"] = note.groups;
    item["uncountedMembers"] = note.uncounted;
  }
}

// The rows nested by level, each in its parent's "rows"; `perFile` adds the counts.
// Each row's "count" is per piece of its parent, its "total" the pieces to make
// (NestedTotals; null where it does not fit 63 bits).
Json NestedRows(const OutputTable& table, bool perFile) {
  Json top = Json::array();
  // The "rows" array of the latest row at each level; appending at one level only moves
  // the arrays below it, which are dropped first.
  std::vector<Json*> open{&top};
  const std::vector<std::optional<std::int64_t>> totals = NestedTotals(table);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const OutputRow& row = table.rows[r];
    open.resize(std::min(open.size(), static_cast<std::size_t>(row.level) + 1));
    Json item;
    item["name"] = row.name;
    item["count"] = row.Count();
    item["total"] = totals[r] ? Json(*totals[r]) : Json(nullptr);
    if (perFile) item["counts"] = row.counts;
    Json texts = Json::array();
    for (const std::optional<std::string>& text : row.texts)
      texts.push_back(text ? Json(*text) : Json(nullptr));
    item["texts"] = std::move(texts);
    Notes(item, row, table.columns);
    item["rows"] = Json::array();
    open.back()->push_back(std::move(item));
    open.push_back(&open.back()->back()["rows"]);
  }
  return top;
}

Json Refused(const std::vector<Refusal>& refused) {
  Json list = Json::array();
  for (const Refusal& refusal : refused)
    list.push_back({{"path", ValidUtf8(refusal.path)}, {"reason", ValidUtf8(refusal.reason)}});
  return list;
}

Json Units(const SizeUnits& units) {
  Json said;
  said["sizes"] = units.sizes ? Json(modelimport::LengthUnitName(*units.sizes)) : Json(nullptr);
  Json paths = Json::array();
  for (const std::string& path : units.assumedPaths) paths.push_back(ValidUtf8(path));
  said["assumed"] =
      units.assumedPaths.empty()
          ? Json(nullptr)
          : Json{{"unit", modelimport::LengthUnitName(units.assumed)}, {"paths", std::move(paths)}};
  // Length, width, thickness and size only; area and volume are never rounded.
  said["rounding"] =
      units.sizes && units.rounding.Rounds()
          ? Json{{"step", units.rounding.Said()}, {"fractions", units.rounding.fractions != 0}}
          : Json(nullptr);
  return said;
}

// The document with its record last, where a reader of the rows need not look.
std::string Dump(const Json& document, const CensusRecord* record) {
  std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace);
  if (record != nullptr) {
    // The document's closing brace stands alone on its last line.
    text.resize(text.size() - 2);
    text += ",\n  \"census\": " + RecordText(*record) + "\n}";
  }
  return text + '\n';
}

}  // namespace

std::string RenderJson(const OutputTable& table, const std::vector<Refusal>& refused,
                       const CensusRecord* record, const SizeUnits* units) {
  Json document;
  document["version"] = kJsonCensusVersion;
  document["columns"] = table.columns;
  if (units != nullptr) document["units"] = Units(*units);
  document["rows"] = NestedRows(table, false);
  document["refused"] = Refused(refused);
  return Dump(document, record);
}

std::string RenderJsonPerFile(const std::vector<std::string>& paths,
                              const std::vector<OutputTable>& tables, const OutputTable& combined,
                              const std::vector<Refusal>& refused, const CensusRecord* record,
                              const SizeUnits* units) {
  Json document;
  document["version"] = kJsonCensusVersion;
  document["columns"] = combined.columns;
  if (units != nullptr) document["units"] = Units(*units);
  Json files = Json::array();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    Json file;
    file["path"] = paths[i];
    file["rows"] = NestedRows(tables[i], false);
    files.push_back(std::move(file));
  }
  document["files"] = std::move(files);
  document["combined"]["paths"] = paths;
  document["combined"]["rows"] = NestedRows(combined, true);
  document["refused"] = Refused(refused);
  return Dump(document, record);
}

}  // namespace kitroll
