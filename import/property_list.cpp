#include "property_list.h"

#include <cstddef>
#include <cstdint>

namespace modelimport {

namespace {

// Each field as its length in four bytes, then its bytes: names and texts may hold any byte.
void AppendField(std::string& out, const std::string& field) {
  const auto size = static_cast<std::uint32_t>(field.size());
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((size >> shift) & 0xff);
  out += field;
}

bool TakeField(const std::string& bytes, std::size_t& at, std::string& field) {
  if (bytes.size() - at < 4) return false;
  std::uint32_t size = 0;
  for (int i = 0; i < 4; ++i)
    size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  at += 4;
  if (bytes.size() - at < size) return false;
  field.assign(bytes, at, size);
  at += size;
  return true;
}

constexpr char kSources[] = {'f', 'k', 'm', 'g'};

}  // namespace

const char* SourceName(PropertySource source) {
  switch (source) {
    case PropertySource::kFormat:
      return "format";
    case PropertySource::kMesh:
      return "mesh";
    case PropertySource::kGeometry:
      return "geometry";
    case PropertySource::kFile:
      break;
  }
  return "file";
}

std::string EncodePropertyList(const std::vector<NodeProperty>& properties) {
  std::string out;
  for (const NodeProperty& p : properties) {
    // Source and whether a text follows in one byte.
    std::string head(1, kSources[static_cast<int>(p.source)]);
    head += p.text ? 't' : '-';
    AppendField(out, head);
    AppendField(out, p.name);
    AppendField(out, p.type);
    AppendField(out, p.text.value_or(std::string()));
  }
  return out;
}

bool DecodePropertyList(const std::string& bytes, std::vector<NodeProperty>& properties) {
  std::vector<NodeProperty> decoded;
  std::string head, text;
  for (std::size_t at = 0; at < bytes.size();) {
    NodeProperty p;
    if (!TakeField(bytes, at, head) || head.size() != 2 || !TakeField(bytes, at, p.name) ||
        !TakeField(bytes, at, p.type) || !TakeField(bytes, at, text))
      return false;
    bool known = false;
    for (std::size_t i = 0; i < sizeof kSources; ++i)
      if (head[0] == kSources[i]) {
        p.source = static_cast<PropertySource>(i);
        known = true;
      }
    if (!known || (head[1] != 't' && head[1] != '-')) return false;
    if (head[1] == 't') p.text = text;
    decoded.push_back(std::move(p));
  }
  properties = std::move(decoded);
  return true;
}

std::vector<NodeProperty> ListedProperties(INode& node) {
  std::vector<NodeProperty> properties;
  const AppDataChunk* chunk =
      node.GetAppDataChunk(kPropertyListClassId, kPropertyListSuperClassId, 0);
  if (chunk == nullptr || chunk->data == nullptr) return properties;
  const std::string bytes(static_cast<const char*>(chunk->data), chunk->length);
  if (!DecodePropertyList(bytes, properties)) properties.clear();
  return properties;
}

}  // namespace modelimport
