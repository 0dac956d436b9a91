#pragma once

// Small model files whose nodes carry properties: ASCII FBX with user properties and
// glTF 2 with extras, written by the tests that read them.

#include <string>
#include <vector>

namespace property_models {

struct FbxObject {
  std::string name;
  // Properties70 lines after "P: ", e.g. "\"Legs\", \"int\", \"Integer\", \"U\",4".
  std::vector<std::string> properties;
  std::string material;  // empty: a null node without a mesh
};

// One FBX 7.4 file in ASCII, each object a top-level model; one with a material gets a
// one-triangle mesh of that material.
inline std::string Fbx(const std::vector<FbxObject>& objects) {
  std::string out =
      "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n"
      "\tFBXVersion: 7400\n}\nGlobalSettings:  {\n\tVersion: 1000\n}\nObjects:  {\n";
  std::string connections;
  int id = 100;
  for (const FbxObject& o : objects) {
    const std::string model = std::to_string(++id);
    const bool mesh = !o.material.empty();
    out += "\tModel: " + model + ", \"Model::" + o.name + "\", \"" + (mesh ? "Mesh" : "Null") +
           "\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n";
    for (const std::string& p : o.properties) out += "\t\t\tP: " + p + "\n";
    out += "\t\t}\n\t}\n";
    connections += "\tC: \"OO\"," + model + ",0\n";
    if (!mesh) continue;
    const std::string geometry = std::to_string(++id), material = std::to_string(++id);
    out += "\tGeometry: " + geometry + ", \"Geometry::" + o.name +
           "\", \"Mesh\" {\n\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,1,0\n\t\t}\n"
           "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n\t\tGeometryVersion: 124\n"
           "\t\tLayerElementMaterial: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
           "\t\t\tMappingInformationType: \"AllSame\"\n"
           "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
           "\t\t\tMaterials: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n\t\t}\n"
           "\t\tLayer: 0 {\n\t\t\tVersion: 100\n\t\t\tLayerElement:  {\n"
           "\t\t\t\tType: \"LayerElementMaterial\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n\t}\n";
    out += "\tMaterial: " + material + ", \"Material::" + o.material +
           "\", \"\" {\n\t\tVersion: 102\n\t\tShadingModel: \"phong\"\n\t}\n";
    connections += "\tC: \"OO\"," + geometry + "," + model + "\n";
    connections += "\tC: \"OO\"," + material + "," + model + "\n";
  }
  return out + "}\nConnections:  {\n" + connections + "}\n";
}

struct GltfNode {
  std::string name;
  std::string extras;    // a JSON value, or empty for none
  std::string material;  // empty: no mesh
};

// One glTF 2 file with its buffer embedded; each node is a top-level node of the scene,
// one with a material gets a one-triangle mesh of that material.
inline std::string Gltf(const std::vector<GltfNode>& nodes) {
  std::string list, meshes, materials, top;
  int meshCount = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const GltfNode& n = nodes[i];
    std::string node = "{\"name\":\"" + n.name + "\"";
    if (!n.extras.empty()) node += ",\"extras\":" + n.extras;
    if (!n.material.empty()) {
      const std::string index = std::to_string(meshCount++);
      node += ",\"mesh\":" + index;
      meshes += std::string(meshes.empty() ? "" : ",") +
                "{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"material\":" + index + "}]}";
      materials += std::string(materials.empty() ? "" : ",") + "{\"name\":\"" + n.material + "\"}";
    }
    list += (i == 0 ? "" : ",") + node + "}";
    top += (i == 0 ? "" : ",") + std::to_string(i);
  }
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + top +
         "]}],\"nodes\":[" + list + "],\"meshes\":[" + meshes + "],\"materials\":[" + materials +
         "],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,"
         "\"type\":\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],\"buffers\":[{\"byteLength\":36,"
         "\"uri\":\"data:application/octet-stream;base64,"
         "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}]}\n";
}

}  // namespace property_models
