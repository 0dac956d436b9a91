#include "cut_parts.h"

#include <charconv>
#include <optional>
#include <utility>

#include "attrib/attrib_store.h"
#include "census/census_table.h"
#include "import/attrib_text.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

enum Lookup { kMaterial, kLength, kWidth, kThickness, kVolume };

std::optional<double> Number(INode* node, const AttribDef& def) {
  const std::optional<std::string_view> text = ViewAttribText(node, def.id);
  if (!text || text->empty()) return std::nullopt;
  double value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

bool PartLookups(const std::string& materialBy, AttribTable& lookups, std::string& error) {
  if (!minihost::ColumnsTable(materialBy + ",length,width,thickness,volume", lookups, error)) {
    error = "--material-by " + materialBy + ": " + error;
    return false;
  }
  return true;
}

cut::Part PartOf(INode* node, const AttribTable& lookups) {
  cut::Part part;
  part.name = minihost::HostTextToUtf8(BaseName(node->GetName()));
  if (const auto material = ViewAttribText(node, lookups[kMaterial].id))
    part.material = minihost::HostTextToUtf8(*material);
  part.length = Number(node, lookups[kLength]).value_or(0);
  part.width = Number(node, lookups[kWidth]).value_or(0);
  part.thickness = Number(node, lookups[kThickness]).value_or(0);
  part.volume = Number(node, lookups[kVolume]);
  return part;
}

std::vector<cut::Part> CutParts(const std::vector<INode*>& selection, const AttribTable& lookups) {
  std::vector<cut::Part> parts;
  const auto take = [&](INode* node) {
    if (!node->IsGroupHead()) parts.push_back(PartOf(node, lookups));
  };
  // Nested groups without recursion, so that deep nesting cannot exhaust the stack.
  std::vector<std::pair<INode*, int>> open;
  for (INode* node : selection) {
    // A member selected together with its group is met through its head only.
    if (node == nullptr || node->IsGroupMember()) continue;
    take(node);
    if (node->IsGroupHead()) open.push_back({node, 0});
    while (!open.empty()) {
      auto& [head, next] = open.back();
      if (next >= head->NumberOfChildren()) {
        open.pop_back();
        continue;
      }
      INode* child = head->GetChildNode(next++);
      if (child == nullptr) continue;
      take(child);
      if (child->IsGroupHead()) open.push_back({child, 0});
    }
  }
  return parts;
}

}  // namespace kitroll
