#pragma once

// Small models of boxes placed by node transformations, in glTF 2 (one file, its buffer
// embedded), ASCII FBX 7.4 and OBJ, written by the tests that read them and by the test
// that keeps samples/bookcase.* as they are made.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace box_models {

using Vec3 = std::array<double, 3>;

// A mesh: a box of `size` centred on its node's origin, its faces wound outwards.
struct Box {
  std::string name;  // empty: none in the file
  Vec3 size{};
  std::string material;  // empty: none
  bool open = false;     // without its +z face
  int primitives = 1;    // glTF: the faces again as each primitive after the first
};

struct Node {
  std::string name;
  int parent = -1;  // an earlier node's index, or -1 at the top
  int box = -1;     // the box it shows (several nodes may show one), or -1: an empty
  Vec3 translation{};
  char axis = 'z';  // one rotation about an axis of the parent's, in degrees
  double degrees = 0;
  Vec3 scale{1, 1, 1};
  // glTF only: the 16 numbers of a matrix, column by column, in place of the above.
  std::vector<double> matrix{};
};

struct Model {
  std::vector<Box> boxes;
  std::vector<Node> nodes;
};

// The model with every length (box sizes, translations) times `factor`: the same model in
// another unit.
inline Model Scaled(Model model, double factor) {
  for (Box& box : model.boxes)
    for (double& v : box.size) v *= factor;
  for (Node& node : model.nodes)
    for (double& v : node.translation) v *= factor;
  return model;
}

// The shortest text that reads back as `value`.
inline std::string Number(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

inline std::string Numbers(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += (out.empty() ? "" : ",") + Number(v);
  return out;
}

inline std::string Numbers(const Vec3& v) {
  return Numbers(std::vector<double>(v.begin(), v.end()));
}

// The box's corners, corner i at +half along x where bit 0 is set, y bit 1, z bit 2; and
// its faces as corners counter-clockwise seen from outside.
inline std::vector<Vec3> Corners(const Box& box) {
  std::vector<Vec3> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back({(i & 1 ? 0.5 : -0.5) * box.size[0], (i & 2 ? 0.5 : -0.5) * box.size[1],
                       (i & 4 ? 0.5 : -0.5) * box.size[2]});
  return corners;
}

inline std::vector<std::array<int, 4>> Faces(const Box& box) {
  std::vector<std::array<int, 4>> faces = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  if (box.open) faces.pop_back();
  return faces;
}

inline double Radians(double degrees) {
  return degrees * 3.14159265358979323846 / 180;
}

inline std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= bytes.size() - i ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

template <class T>
void Append(std::string& buffer, T value) {
  buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// glTF 2: each box a mesh of four points a face (as exporters write a box with its
// normals), each node's rotation a quaternion.
inline std::string Gltf(const Model& model) {
  std::string buffer, views, accessors, meshes, materials;
  int materialCount = 0;
  for (std::size_t b = 0; b < model.boxes.size(); ++b) {
    const Box& box = model.boxes[b];
    const std::vector<Vec3> corners = Corners(box);
    const auto faces = Faces(box);
    const std::size_t start = buffer.size();
    for (const auto& face : faces)
      for (int corner : face)
        for (double c : corners[corner]) Append(buffer, static_cast<float>(c));
    const std::size_t indices = buffer.size();
    for (std::uint16_t f = 0; f < faces.size(); ++f)
      for (int k : {0, 1, 2, 0, 2, 3}) Append(buffer, static_cast<std::uint16_t>(4 * f + k));
    while (buffer.size() % 4 != 0) buffer += '\0';
    const std::string sep = b == 0 ? "" : ",";
    views += sep + "{\"buffer\":0,\"byteOffset\":" + std::to_string(start) +
             ",\"byteLength\":" + std::to_string(indices - start) + "},{\"buffer\":0," +
             "\"byteOffset\":" + std::to_string(indices) +
             ",\"byteLength\":" + std::to_string(faces.size() * 12) + "}";
    accessors += sep + "{\"bufferView\":" + std::to_string(2 * b) +
                 ",\"componentType\":5126,\"count\":" + std::to_string(faces.size() * 4) +
                 ",\"type\":\"VEC3\",\"min\":[" + Numbers(corners[0]) + "],\"max\":[" +
                 Numbers(corners[7]) + "]},{\"bufferView\":" + std::to_string(2 * b + 1) +
                 ",\"componentType\":5123,\"count\":" + std::to_string(faces.size() * 6) +
                 ",\"type\":\"SCALAR\"}";
    meshes += sep + "{\"name\":\"" + box.name + "\",\"primitives\":[";
    const int material = box.material.empty() ? -1 : materialCount++;
    if (material >= 0)
      materials +=
          std::string(materials.empty() ? "" : ",") + "{\"name\":\"" + box.material + "\"}";
    for (int p = 0; p < box.primitives; ++p) {
      meshes += std::string(p == 0 ? "" : ",") +
                "{\"attributes\":" + "{\"POSITION\":" + std::to_string(2 * b) +
                "},\"indices\":" + std::to_string(2 * b + 1);
      if (material >= 0) meshes += ",\"material\":" + std::to_string(material);
      meshes += "}";
    }
    meshes += "]}";
  }
  std::string nodes, top;
  std::vector<std::string> children(model.nodes.size());
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const Node& node = model.nodes[n];
    std::string& list = node.parent < 0 ? top : children[static_cast<std::size_t>(node.parent)];
    list += (list.empty() ? "" : ",") + std::to_string(n);
  }
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const Node& node = model.nodes[n];
    nodes += std::string(n == 0 ? "" : ",\n") + "{\"name\":\"" + node.name + "\"";
    if (node.box >= 0) nodes += ",\"mesh\":" + std::to_string(node.box);
    if (!children[n].empty()) nodes += ",\"children\":[" + children[n] + "]";
    if (!node.matrix.empty()) {
      nodes += ",\"matrix\":[" + Numbers(node.matrix) + "]}";
      continue;
    }
    nodes += ",\"translation\":[" + Numbers(node.translation) + "]";
    const double half = Radians(node.degrees) / 2;
    Vec3 axis{};
    axis[static_cast<std::size_t>(node.axis - 'x')] = std::sin(half);
    nodes += ",\"rotation\":[" + Numbers(axis) + "," + Number(std::cos(half)) + "],\"scale\":[" +
             Numbers(node.scale) + "]}";
  }
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + top +
         "]}],\n\"nodes\":[\n" + nodes + "],\n\"meshes\":[" + meshes + "],\n\"materials\":[" +
         materials + "],\n\"accessors\":[" + accessors + "],\n\"bufferViews\":[" + views +
         "],\n\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
         ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}]}\n";
}

// ASCII FBX 7.4 with `unitScaleFactor` centimetres a unit in its global settings (none
// written where it is 0): each box a geometry of eight points, which the models that show
// it share, and its material.
inline std::string Fbx(const Model& model, double unitScaleFactor) {
  std::string out =
      "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n"
      "\tFBXVersion: 7400\n}\nGlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n";
  if (unitScaleFactor != 0)
    out += "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\"," + Number(unitScaleFactor) +
           "\n";
  out += "\t}\n}\nObjects:  {\n";
  std::string connections;
  const auto modelId = [](std::size_t n) { return std::to_string(1000 + n); };
  const auto geometryId = [](int b) { return std::to_string(2000 + b); };
  const auto materialId = [](int b) { return std::to_string(3000 + b); };
  for (std::size_t b = 0; b < model.boxes.size(); ++b) {
    const Box& box = model.boxes[b];
    std::vector<double> points, indices;
    for (const Vec3& c : Corners(box)) points.insert(points.end(), c.begin(), c.end());
    for (const auto& face : Faces(box))
      indices.insert(indices.end(), {static_cast<double>(face[0]), static_cast<double>(face[1]),
                                     static_cast<double>(face[2]), -1.0 - face[3]});
    out += "\tGeometry: " + geometryId(static_cast<int>(b)) + ", \"Geometry::" + box.name +
           "\", \"Mesh\" {\n\t\tVertices: *" + std::to_string(points.size()) +
           " {\n\t\t\ta: " + Numbers(points) + "\n\t\t}\n\t\tPolygonVertexIndex: *" +
           std::to_string(indices.size()) + " {\n\t\t\ta: " + Numbers(indices) +
           "\n\t\t}\n\t\tGeometryVersion: 124\n";
    if (!box.material.empty())
      out +=
          "\t\tLayerElementMaterial: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
          "\t\t\tMappingInformationType: \"AllSame\"\n"
          "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
          "\t\t\tMaterials: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n\t\t}\n"
          "\t\tLayer: 0 {\n\t\t\tVersion: 100\n\t\t\tLayerElement:  {\n"
          "\t\t\t\tType: \"LayerElementMaterial\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n";
    out += "\t}\n";
    if (!box.material.empty())
      out += "\tMaterial: " + materialId(static_cast<int>(b)) + ", \"Material::" + box.material +
             "\", \"\" {\n\t\tVersion: 102\n\t\tShadingModel: \"phong\"\n\t}\n";
  }
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const Node& node = model.nodes[n];
    Vec3 rotation{};
    rotation[static_cast<std::size_t>(node.axis - 'x')] = node.degrees;
    out += "\tModel: " + modelId(n) + ", \"Model::" + node.name + "\", \"" +
           (node.box >= 0 ? "Mesh" : "Null") +
           "\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n"
           "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\"," +
           Numbers(node.translation) +
           "\n\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\"," + Numbers(rotation) +
           "\n\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\"," + Numbers(node.scale) +
           "\n\t\t}\n\t}\n";
    connections += "\tC: \"OO\"," + modelId(n) + "," +
                   (node.parent < 0 ? "0" : modelId(static_cast<std::size_t>(node.parent))) + "\n";
    if (node.box < 0) continue;
    connections += "\tC: \"OO\"," + geometryId(node.box) + "," + modelId(n) + "\n";
    if (!model.boxes[static_cast<std::size_t>(node.box)].material.empty())
      connections += "\tC: \"OO\"," + materialId(node.box) + "," + modelId(n) + "\n";
  }
  return out + "}\nConnections:  {\n" + connections + "}\n";
}

// OBJ: each top-level node that shows a box as an object of its own, moved by its
// translation (OBJ has no other placing).
inline std::string Obj(const Model& model) {
  std::string out;
  int base = 1;
  for (const Node& node : model.nodes) {
    if (node.parent >= 0 || node.box < 0) continue;
    const Box& box = model.boxes[static_cast<std::size_t>(node.box)];
    out += "o " + node.name + "\n";
    for (const Vec3& c : Corners(box))
      out += "v " + Number(c[0] + node.translation[0]) + " " + Number(c[1] + node.translation[1]) +
             " " + Number(c[2] + node.translation[2]) + "\n";
    for (const auto& face : Faces(box)) {
      out += "f";
      for (int corner : face) out += " " + std::to_string(base + corner);
      out += "\n";
    }
    base += 8;
  }
  return out;
}

}  // namespace box_models
