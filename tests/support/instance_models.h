/*
 * Builds model files as strings from lists of meshes and nodes that refer to each other by index.
 * Corners expands a mesh into separate triangles; Gltf and Fbx write these once per mesh and then
 * point nodes at them, so nodes with the same mesh index share one geometry. The hierarchy comes
 * from each node's children together with `top`. Callers must pass indices in range and names
 * without quotes, since both go into the text as they are.
 */
#pragma once

// Small model files whose nodes share meshes or leave names out, written by the tests that
// read them: glTF 2 with its buffer embedded and ASCII FBX 7.4. Each mesh is a box, or a
// wedge (a box cut along a diagonal), from the origin to its size.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace instance_models {

struct Mesh {
  std::string name;  // empty: none in the file
  std::array<double, 3> size{1, 1, 1};
  bool wedge = false;
  int primitives = 1;  // glTF: the triangles again for each primitive after the first
};

// Placed by scale and then translation, relative to the parent; no rotation is written.
struct Node {
  std::string name;  // empty: none in the file
  int mesh = -1;     // an index into the meshes, or -1 for none
  std::array<double, 3> scale{1, 1, 1};
  std::array<double, 3> translation{0, 0, 0};
  std::vector<int> children = {};  // indices into the nodes
};

// The triangles of the mesh, three corners each.
inline std::vector<std::array<double, 3>> Corners(const Mesh& mesh) {
  // Corners 0 to 3 go round the face at z = 0 and 4 to 7 lie over them in the same order, so 6 is
  // the corner opposite the origin.
  const auto [x, y, z] = mesh.size;
  const std::array<std::array<double, 3>, 8> c = {
      {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}};
  // Two triangles a face, counter-clockwise seen from outside for positive sizes: {0, 2, 1} lies
  // at z = 0 and faces -z. Swapping two indices would turn a triangle inside out.
  static const int kBox[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  // The wedge: the box's lower half below the plane through its edges 0-1 and 6-7.
  static const int kWedge[8][3] = {{0, 7, 6}, {0, 6, 1}, {0, 1, 5}, {0, 5, 4},
                                   {0, 4, 7}, {1, 6, 5}, {4, 5, 6}, {4, 6, 7}};
  std::vector<std::array<double, 3>> out;
  // The wedge leaves out corners 2 and 3 and gives 8 triangles (24 points) against the box's 12
  // (36). Corners 0 and 6 remain, so both shapes fill the same bounds.
  if (mesh.wedge) {
    for (const auto& t : kWedge)
      for (int i : t) out.push_back(c[i]);
  } else {
    for (const auto& t : kBox)
      for (int i : t) out.push_back(c[i]);
  }
  return out;
}

inline std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The casts keep bytes from 0x80 up from being sign-extended over the other bytes' bits. A
    // last group of one byte, 0x01, becomes 0x010000 and gives "AQ==".
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// std::to_string writes six decimals: 0.5 becomes 0.500000, and anything finer is rounded away.
inline std::string Numbers(const std::array<double, 3>& v) {
  std::string out;
  for (double d : v) out += (out.empty() ? "" : ",") + std::to_string(d);
  return out;
}

// `top` names the scene's top-level nodes.
inline std::string Gltf(const std::vector<Mesh>& meshes, const std::vector<Node>& nodes,
                        const std::vector<int>& top) {
  std::string buffer, accessors, views, meshList;
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    const std::vector<std::array<double, 3>> corners = Corners(meshes[m]);
    // Where this mesh's points start. A point takes 12 bytes, so after one box the next mesh
    // starts at 36 * 12 = 432, and offsets stay multiples of four without padding.
    const std::size_t offset = buffer.size();
    for (const auto& c : corners)
      for (double d : c) {
        // Narrowed first because the buffer holds 4-byte floats. The bytes go in as they lie in
        // memory, so this relies on a little-endian machine, as glTF stores them that way.
        const float f = static_cast<float>(d);
        buffer.append(reinterpret_cast<const char*>(&f), sizeof f);
      }
    // One view and one accessor are written per mesh, so the mesh's index serves for both.
    const std::string index = std::to_string(m);
    views += std::string(m ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
             ",\"byteLength\":" + std::to_string(buffer.size() - offset) + "}";
    // The bounds are taken from the size, not measured, which holds because the points run from
    // the origin to a size that must not be negative.
    accessors += std::string(m ? "," : "") + "{\"bufferView\":" + index +
                 ",\"componentType\":5126,\"count\":" + std::to_string(corners.size()) +
                 ",\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[" + Numbers(meshes[m].size) + "]}";
    std::string primitives;
    // The primitives all use the same accessor, so more of them add no data to the buffer. There
    // are no indices: each three points make a triangle.
    for (int p = 0; p < meshes[m].primitives; ++p)
      primitives += std::string(p ? "," : "") + "{\"attributes\":{\"POSITION\":" + index + "}}";
    meshList += std::string(m ? "," : "") + "{" +
                (meshes[m].name.empty() ? "" : "\"name\":\"" + meshes[m].name + "\",") +
                "\"primitives\":[" + primitives + "]}";
  }
  std::string nodeList;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const Node& node = nodes[n];
    std::string fields = "\"scale\":[" + Numbers(node.scale) + "],\"translation\":[" +
                         Numbers(node.translation) + "]";
    if (!node.name.empty()) fields += ",\"name\":\"" + node.name + "\"";
    if (node.mesh >= 0) fields += ",\"mesh\":" + std::to_string(node.mesh);
    // glTF doesn't allow an empty children array, so the key is left out for a leaf.
    if (!node.children.empty()) {
      fields += ",\"children\":[";
      for (std::size_t c = 0; c < node.children.size(); ++c)
        fields += (c ? "," : "") + std::to_string(node.children[c]);
      fields += "]";
    }
    nodeList += std::string(n ? "," : "") + "{" + fields + "}";
  }
  std::string topList;
  for (std::size_t t = 0; t < top.size(); ++t) topList += (t ? "," : "") + std::to_string(top[t]);
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + topList +
         "]}],\"nodes\":[" + nodeList + "],\"meshes\":[" + meshList + "],\"accessors\":[" +
         accessors + "],\"bufferViews\":[" + views +
         "],\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
         ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}]}\n";
}

// One FBX 7.4 file in ASCII: each mesh a geometry, connected to every model that shows it;
// `top` names the top-level models, the others hang below their parents.
inline std::string Fbx(const std::vector<Mesh>& meshes, const std::vector<Node>& nodes,
                       const std::vector<int>& top) {
  std::string out =
      "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n"
      "\tFBXVersion: 7400\n}\nGlobalSettings:  {\n\tVersion: 1000\n}\nObjects:  {\n";
  // Gathered while the models are written, as connections go in a section of their own after the
  // objects.
  std::string connections;
  // The two ranges must not meet, so at most 1000 meshes fit below the first model's id. 0 is kept
  // for the scene's root.
  const auto geometryId = [](std::size_t m) { return std::to_string(1000 + m); };
  const auto modelId = [](std::size_t n) { return std::to_string(2000 + n); };
  // `primitives` has no effect here: the triangles are written once for each mesh.
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    const std::vector<std::array<double, 3>> corners = Corners(meshes[m]);
    std::string vertices, polygons;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      vertices += (i ? "," : "") + Numbers(corners[i]);
      polygons += (i ? "," : "") + std::to_string(i % 3 == 2 ? -1 - static_cast<int>(i) : i);
    }
    out += "\tGeometry: " + geometryId(m) + ", \"Geometry::" + meshes[m].name +
           "\", \"Mesh\" {\n\t\tVertices: *" + std::to_string(3 * corners.size()) +
           " {\n\t\t\ta: " + vertices + "\n\t\t}\n\t\tPolygonVertexIndex: *" +
           std::to_string(corners.size()) + " {\n\t\t\ta: " + polygons +
           "\n\t\t}\n\t\tGeometryVersion: 124\n\t}\n";
  }
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const Node& node = nodes[n];
    out += "\tModel: " + modelId(n) + ", \"Model::" + node.name + "\", \"" +
           (node.mesh >= 0 ? "Mesh" : "Null") +
           "\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n"
           "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\"," +
           Numbers(node.translation) + "\n\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\"," +
           Numbers(node.scale) + "\n\t\t}\n\t}\n";
    // Written for each node that shows the mesh, which is how several models come to share one
    // geometry.
    if (node.mesh >= 0)
      connections += "\tC: \"OO\"," + geometryId(node.mesh) + "," + modelId(n) + "\n";
    // The child comes first, then its parent: node 0 with child 2 gives 2002,2000. Ids follow from
    // the indices, so a child may come later in the list than its parent.
    for (int child : node.children)
      connections += "\tC: \"OO\"," + modelId(child) + "," + modelId(n) + "\n";
  }
  for (int t : top) connections += "\tC: \"OO\"," + modelId(t) + ",0\n";
  return out + "}\nConnections:  {\n" + connections + "}\n";
}

}  // namespace instance_models
