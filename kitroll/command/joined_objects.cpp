#include "joined_objects.h"

#include <string>
#include <unordered_map>

namespace kitroll {

bool JoinedObjects::Same(INode* first, INode* joining) const {
  // The collector may ask of an entry itself when it rebuilds its index.
  if (first != joining) joined_[first].push_back(joining);
  return true;
}

TableObjects JoinedObjects::Of(const OutputTable& table, const AttribTable& attribs) const {
  TableObjects objects;
  objects.reserve(table.rows.size());
  for (const OutputRow& row : table.rows) {
    std::vector<ObjectTexts> kinds;
    std::unordered_map<std::string, std::size_t> places;
    auto add = [&](INode* node) {
      std::vector<std::optional<std::string>> texts;
      if (!table.columns.empty()) texts = NodeTexts(node, attribs);
      // Each text's length before it, so that no text and the boundaries read apart.
      std::string key;
      for (const std::optional<std::string>& text : texts)
        key += text ? std::to_string(text->size()) + ':' + *text : std::string("-");
      const auto [at, added] = places.try_emplace(std::move(key), kinds.size());
      if (added) kinds.push_back({std::move(texts), 0});
      ++kinds[at->second].count;
    };
    add(row.node);
    if (const auto found = joined_.find(row.node); found != joined_.end())
      for (INode* node : found->second) add(node);
    objects.push_back(std::move(kinds));
  }
  return objects;
}

TableObjects RowsAsObjects(const OutputTable& table) {
  TableObjects objects;
  objects.reserve(table.rows.size());
  for (const OutputRow& row : table.rows) objects.push_back({{row.texts, row.Count()}});
  return objects;
}

}  // namespace kitroll
