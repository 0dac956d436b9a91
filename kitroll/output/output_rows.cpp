#include "output/output_rows.h"

#include <numeric>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "output/row_match.h"
#include "output/row_notes.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

OutputRow MakeRow(const CensusEntry& entry, const AttribTable& attribs, bool ignoreAttributes,
                  int level, std::size_t censuses) {
  OutputRow row;
  row.level = level;
  row.name = minihost::HostTextToUtf8(entry.name);
  row.node = entry.node;
  row.counts.assign(censuses, 0);
  if (!ignoreAttributes) {
    for (const AttribDef& def : attribs) {
      std::optional<std::string_view> text = ViewAttribText(entry.node, def.id);
      row.texts.push_back(text ? std::optional(minihost::HostTextToUtf8(*text)) : std::nullopt);
    }
  }
  return row;
}

}  // namespace

std::int64_t OutputRow::Total() const {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const OutputOptions& options,
                      const std::vector<const std::vector<RowObjects>*>& objects) {
  RowMatcher matcher;
  std::vector<OutputRow> rows;
  std::vector<RowObjects> held;  // what each row holds, where the objects are known
  for (std::size_t i = 0; i < tables.size(); ++i) {
    matcher.StartCensus();
    const std::vector<RowObjects>* known = i < objects.size() ? objects[i] : nullptr;
    for (std::size_t e = 0; e < tables[i]->size(); ++e) {
      const CensusEntry& entry = (*tables[i])[e];
      if (!options.showSubgroups && entry.depth != 0) continue;
      const RowMatcher::Match match = matcher.Next(entry.depth, entry.name);
      if (match.added) {
        rows.push_back(MakeRow(entry, attribs, options.ignoreAttributes, matcher.Level(match.row),
                               tables.size()));
        if (!objects.empty()) held.emplace_back();
      }
      rows[match.row].counts[i] += entry.count;
      if (known == nullptr) continue;
      const RowObjects& from = (*known)[e];
      RowObjects& into = held[match.row];
      into.objects.insert(into.objects.end(), from.objects.begin(), from.objects.end());
      // Without subgroups no member is shown, so none is missing.
      if (options.showSubgroups)
        into.groups.insert(into.groups.end(), from.groups.begin(), from.groups.end());
    }
  }
  if (!objects.empty())
    for (std::size_t row = 0; row < rows.size(); ++row)
      rows[row].note =
          NoteOf(rows[row].node, held[row], options.ignoreAttributes ? AttribTable{} : attribs);

  OutputTable out;
  if (!options.ignoreAttributes) {
    for (const AttribDef& def : attribs) out.columns.push_back(minihost::HostTextToUtf8(def.name));
  }
  out.rows.reserve(rows.size());
  for (std::size_t row : matcher.TreeOrder()) out.rows.push_back(std::move(rows[row]));
  return out;
}

OutputTable CensusRows(const CensusTable& table, const AttribTable& attribs,
                       const OutputOptions& options, const std::vector<RowObjects>* objects) {
  if (objects == nullptr) return UnionRows({&table}, attribs, options);
  return UnionRows({&table}, attribs, options, {objects});
}

std::string ValidUtf8(const std::string& text) {
  // The JSON library's replacing writer does the checking; its string literal read back
  // is the text with the replacements.
  std::string literal =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(literal).get<std::string>();
}

}  // namespace kitroll
