#include "attrib_split.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "attrib/attrib_store.h"

namespace kitroll {

AttribTextSplit::AttribTextSplit(const AttribTable& table) {
  for (const AttribDef& def : table)
    if (std::find(ids_.begin(), ids_.end(), def.id) == ids_.end()) ids_.push_back(def.id);
}

std::uint32_t AttribTextSplit::Hash(INode* node) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](unsigned char c) { h = (h ^ c) * 0x100000001b3ull; };
  for (std::int32_t id : ids_) {
    const std::optional<std::string_view> text = ViewAttribText(node, id);
    // A text's length goes in first, so that a missing text, an empty one and the texts'
    // boundaries all hash apart.
    const std::uint64_t length = text ? text->size() + 1 : 0;
    for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(length >> shift));
    if (text)
      for (char c : *text) mix(static_cast<unsigned char>(c));
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool AttribTextSplit::Same(INode* a, INode* b) const {
  return std::all_of(ids_.begin(), ids_.end(), [&](std::int32_t id) {
    return ViewAttribText(a, id) == ViewAttribText(b, id);
  });
}

}  // namespace kitroll
