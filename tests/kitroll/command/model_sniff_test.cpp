#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_sniff.h"

namespace {

// A binary STL of `triangles` triangles whose header starts as `header` does.
std::string BinaryStl(const std::string& header, std::uint32_t triangles) {
  std::string bytes = header + std::string(80 - header.size(), ' ');
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((triangles >> (8 * i)) & 0xff);
  return bytes + std::string(50 * triangles, '\0');
}

}  // namespace

TEST(KitrollModelSniff, TheFirstBytesNameTheFormat) {
  struct Case {
    std::string bytes;
    std::string format;
  };
  const std::vector<Case> cases{
      {std::string("glTF\x02\0\0\0", 8), "glb"},
      {std::string("Kaydara FBX Binary  \0\x1a\0", 23), "fbx"},
      {"; FBX 7.4.0 project file\n", "fbx"},
      {"ply\nformat ascii 1.0\n", "ply"},
      {"ply\r\nformat ascii 1.0\r\n", "ply"},
      {"solid board\nfacet normal 0 0 1\n", "stl"},
      {BinaryStl("", 2), "stl"},
      // A binary STL's header may say "solid" too; its size tells it.
      {BinaryStl("solid", 1), "stl"},
      {BinaryStl("made by", 1) + "x", ""},  // one byte too many: no STL
      {"# Blender\nmtllib a.mtl\no Cube\nv 0 0 0\n", "obj"},
      {"\n  # comment\n\nv 1 2 3\nf 1 2 3\n", "obj"},
      {"o Leg\n", "obj"},
      {"vertex 1 2 3\n", ""},  // no OBJ line
      {"# only a comment\n", ""},
      {" {\"asset\": {\"version\": \"2.0\"}, \"buffers\": []}", "gltf"},
      {"{\"nodes\": []}", ""},  // a scene file's JSON, no glTF
      {"", ""},
      {"hello\n", ""},
      {"plywood\n", ""},
      {"glT", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kitroll::SniffedFormat(c.bytes), c.format) << c.bytes;
}
