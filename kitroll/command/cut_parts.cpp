/*
 * Makes cut parts from scene nodes by reading the attributes that the import looked up for them.
 * PartLookups builds the table for that import, and CutParts needs the same table to find the
 * values again. CutParts walks the selection with groups exploded and hands the nodes that are no
 * group heads to PartOf.
 */
#include "cut_parts.h"

#include <charconv>
#include <optional>

#include "attrib/attrib_store.h"
#include "census/census_table.h"
#include "attributes/attrib_text.h"
#include "rows/object_walk.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

// Positions in the table of PartLookups, so their order must match its column string: material
// first, volume last.
enum Lookup { kMaterial, kLength, kWidth, kThickness, kVolume };

// The whole text must be a number: "12.5" gives 12.5, but "12.5 mm" and an empty text give none.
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
  if (!attributes::ColumnsTable(materialBy + ",length,width,thickness,volume", lookups, error)) {
    error = "--material-by " + materialBy + ": " + error;
    return false;
  }
  return true;
}

cut::Part PartOf(INode* node, const AttribTable& lookups) {
  cut::Part part;
  part.name = scene::HostTextToUtf8(BaseName(node->GetName()));
  if (const auto material = ViewAttribText(node, lookups[kMaterial].id))
    part.material = scene::HostTextToUtf8(*material);
  // A missing or unreadable size becomes 0, while a missing volume stays unset and so differs from
  // a measured 0.
  part.length = Number(node, lookups[kLength]).value_or(0);
  part.width = Number(node, lookups[kWidth]).value_or(0);
  part.thickness = Number(node, lookups[kThickness]).value_or(0);
  part.volume = Number(node, lookups[kVolume]);
  return part;
}

std::vector<cut::Part> CutParts(const std::vector<INode*>& selection, const AttribTable& lookups) {
  std::vector<cut::Part> parts;
  // A group head is an assembly, no part of its own.
  ForEachObject(selection.data(), selection.size(), true, [&](INode* node, int) {
    if (!node->IsGroupHead()) parts.push_back(PartOf(node, lookups));
  });
  return parts;
}

}  // namespace kitroll
