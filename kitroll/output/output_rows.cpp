#include "output/output_rows.h"

#include <numeric>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

constexpr std::size_t kTop = static_cast<std::size_t>(-1);

// The union as a tree while it is built: rows, and for each its children in order.
struct UnionTree {
  std::size_t censuses;
  std::vector<OutputRow> rows;
  std::vector<std::vector<std::size_t>> children;
  std::vector<std::size_t> top;
  // Rows by parent and name, each name's rows in order of first appearance.
  std::unordered_map<std::string, std::vector<std::size_t>> byKey;

  std::size_t Add(std::size_t parent, OutputRow row) {
    std::size_t index = rows.size();
    rows.push_back(std::move(row));
    children.emplace_back();
    (parent == kTop ? top : children[parent]).push_back(index);
    return index;
  }
};

// Parent numbers hold no '/', so the key tells parent and name apart.
std::string Key(std::size_t parent, const std::string& name) {
  return std::to_string(parent == kTop ? 0 : parent + 1) + '/' + name;
}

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

struct Open {
  std::size_t row;
  std::int32_t depth;
};

void AddCensus(UnionTree& tree, std::size_t census, const CensusTable& table,
               const AttribTable& attribs, const OutputOptions& options) {
  std::vector<Open> open;
  // How many rows of each parent and name this census has met so far.
  std::unordered_map<std::string, std::size_t> seen;
  for (const CensusEntry& entry : table) {
    if (!options.showSubgroups && entry.depth != 0) continue;
    while (!open.empty() && open.back().depth >= entry.depth) open.pop_back();
    std::size_t parent = open.empty() ? kTop : open.back().row;
    std::string key = Key(parent, entry.name);
    std::size_t nth = seen[key]++;
    std::vector<std::size_t>& matches = tree.byKey[key];
    if (nth == matches.size()) {
      int level = parent == kTop ? 0 : tree.rows[parent].level + 1;
      matches.push_back(tree.Add(
          parent, MakeRow(entry, attribs, options.ignoreAttributes, level, tree.censuses)));
    }
    std::size_t row = matches[nth];
    tree.rows[row].counts[census] += entry.count;
    open.push_back(Open{row, entry.depth});
  }
}

}  // namespace

std::int64_t OutputRow::Total() const {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const OutputOptions& options) {
  UnionTree tree{tables.size(), {}, {}, {}, {}};
  for (std::size_t i = 0; i < tables.size(); ++i) AddCensus(tree, i, *tables[i], attribs, options);
  tree.byKey.clear();

  OutputTable out;
  if (!options.ignoreAttributes) {
    for (const AttribDef& def : attribs) out.columns.push_back(minihost::HostTextToUtf8(def.name));
  }
  // Depth first without recursion: a census may nest as deep as its scene.
  out.rows.reserve(tree.rows.size());
  std::vector<std::size_t> pending(tree.top.rbegin(), tree.top.rend());
  while (!pending.empty()) {
    std::size_t row = pending.back();
    pending.pop_back();
    out.rows.push_back(std::move(tree.rows[row]));
    pending.insert(pending.end(), tree.children[row].rbegin(), tree.children[row].rend());
  }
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
