#include "model_sniff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace kitroll {

namespace {

// How much of a text is looked at.
constexpr std::size_t kHead = 1 << 16;

bool StartsWith(const std::string& bytes, const char* start) {
  return bytes.compare(0, std::strlen(start), start) == 0;
}

// A binary STL: an 80-byte header, a count of triangles, 50 bytes each.
bool BinaryStl(const std::string& bytes) {
  if (bytes.size() < 84) return false;
  std::uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(bytes[80 + i]);
  return bytes.size() - 84 == std::uint64_t{count} * 50;
}

// Whether the first line that is neither blank nor a comment starts as OBJ's lines do.
bool ObjText(const std::string& bytes) {
  constexpr const char* kStarts[] = {"v ", "vn ", "vt ",     "o ",     "g ",
                                     "f ", "s ",  "mtllib ", "usemtl "};
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    return std::any_of(std::begin(kStarts), std::end(kStarts),
                       [&](const char* start) { return StartsWith(line.substr(first), start); });
  }
  return false;
}

}  // namespace

std::string SniffedFormat(const std::string& bytes) {
  if (StartsWith(bytes, "glTF")) return "glb";
  if (StartsWith(bytes, "Kaydara FBX Binary") || StartsWith(bytes, "; FBX")) return "fbx";
  if (StartsWith(bytes, "ply\n") || StartsWith(bytes, "ply\r")) return "ply";
  if (BinaryStl(bytes) || StartsWith(bytes, "solid ") || StartsWith(bytes, "solid\n")) return "stl";
  // The text formats by their start: a glTF's "asset" comes early, as does an OBJ's first
  // line that is no comment.
  const std::string head = bytes.substr(0, kHead);
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && head[first] == '{' &&
      head.find("\"asset\"") != std::string::npos)
    return "gltf";
  return ObjText(head) ? "obj" : "";
}

}  // namespace kitroll
