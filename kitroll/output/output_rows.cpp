#include "output/output_rows.h"

#include <numeric>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "output/row_match.h"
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
  if (!ignoreAttributes) row.texts = NodeTexts(entry.node, attribs);
  return row;
}

}  // namespace

std::vector<std::optional<std::string>> NodeTexts(INode* node, const AttribTable& attribs) {
  std::vector<std::optional<std::string>> texts;
  for (const AttribDef& def : attribs) {
    std::optional<std::string_view> text = ViewAttribText(node, def.id);
    texts.push_back(text ? std::optional(minihost::HostTextToUtf8(*text)) : std::nullopt);
  }
  return texts;
}

std::int64_t OutputRow::Total() const {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const OutputOptions& options) {
  RowMatcher matcher;
  std::vector<OutputRow> rows;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    matcher.StartCensus();
    for (const CensusEntry& entry : *tables[i]) {
      if (!options.showSubgroups && entry.depth != 0) continue;
      const RowMatcher::Match match = matcher.Next(entry.depth, entry.name);
      if (match.added)
        rows.push_back(MakeRow(entry, attribs, options.ignoreAttributes, matcher.Level(match.row),
                               tables.size()));
      rows[match.row].counts[i] += entry.count;
    }
  }

  OutputTable out;
  if (!options.ignoreAttributes) {
    for (const AttribDef& def : attribs) out.columns.push_back(minihost::HostTextToUtf8(def.name));
  }
  out.rows.reserve(rows.size());
  for (std::size_t row : matcher.TreeOrder()) out.rows.push_back(std::move(rows[row]));
  return out;
}

OutputTable CensusRows(const CensusTable& table, const AttribTable& attribs,
                       const OutputOptions& options) {
  return UnionRows({&table}, attribs, options);
}

std::string ValidUtf8(const std::string& text) {
  // The JSON library's replacing writer does the checking; its string literal read back
  // is the text with the replacements.
  std::string literal =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(literal).get<std::string>();
}

}  // namespace kitroll
