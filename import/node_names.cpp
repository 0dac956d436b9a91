#include "node_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include <assimp/ColladaMetaData.h>
#include <assimp/commonMetaData.h>
#include <assimp/scene.h>

#include "assimp_text.h"

namespace modelimport {

// The names that one of Assimp 5.2's readers makes up for nodes and meshes that its file
// leaves unnamed; '#' stands for a number as the readers write their counters and indices
// (no sign, no leading zero), so that a name of the file that only looks like one ("nodes[07]")
// stays a name. A file that names a node exactly as its reader would name it unnamed
// ("nodes[7]", glTF's name for its eighth node) cannot be told from one that leaves it
// unnamed: the reader keeps no trace of which it was.
struct MadeUpNames {
  std::string_view reader;  // the reader's name, which the library keeps in the scene's metadata
  std::vector<std::string_view> nodes;
  std::vector<std::string_view> meshes;
  // The glTF readers make a mesh of each primitive and add "-0", "-1", ... to the names of a
  // mesh of several.
  bool numberedPrimitives = false;
};

namespace {

const std::vector<MadeUpNames>& ReadersMadeUpNames() {
  static const std::vector<MadeUpNames> names = {
      // Objects by their index; the 3DS reader without a keyframer section drops the file's
      // names, and numbers its meshes in any case.
      {"glTF2 Importer", {"nodes[#]"}, {"meshes[#]"}, true},
      {"glTF Importer", {}, {}, true},
      {"Discreet 3DS Importer", {"3DSMesh_#"}, {"#"}},
      {"3mf Importer", {"Object_#"}, {"#"}},
      // An object without a name, by its kind and a counter.
      {"AC3D Importer", {"ACPoly_#", "ACGroup_#", "ACLight_#"}, {}},
      {"ASE Importer", {"Unnamed_Node"}, {}},
      {"LightWave/Modo Object Importer", {"Layer_#"}, {}},
      {"LightWave Scene Importer", {"Layer_#"}, {}},
      {"Quake Mesh / 3D GameStudio Mesh Importer", {"Group_#"}, {}},
      // trueSpace's binary files: the empty name and the copy count.
      {"TrueSpace Object Importer", {"_#"}, {}},
      // Faces before any object or group.
      {"Wavefront Object Importer", {"defaultobject"}, {"defaultobject"}},
      // Formats whose cameras, lights or loose faces have no names.
      {"Neutral File Format Importer", {"<NFF_Camera>", "<NFF_Light#>"}, {}},
      {"Raw Importer", {"<default>"}, {}},
      {"Collada Importer", {"$ColladaAutoName$_#"}, {}},
  };
  return names;
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `name` is `pattern` with each '#' a number: "0", or digits that start with another.
bool Matches(std::string_view name, std::string_view pattern) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p != '#') {
      if (at == name.size() || name[at] != p) return false;
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < name.size() && Digit(name[at])) ++at;
    if (at == start || (name[start] == '0' && at - start > 1)) return false;
  }
  return at == name.size();
}

bool MadeUp(std::string_view name, const std::vector<std::string_view>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](std::string_view pattern) { return Matches(name, pattern); });
}

std::string MetadataText(const aiNode& node, const char* key) {
  aiString value;
  if (node.mMetaData == nullptr || !node.mMetaData->Get(key, value)) return {};
  return std::string(Text(value));
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), text.end() - tail.size(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

const MadeUpNames* MadeUpNamesOf(const aiScene& scene) {
  aiString reader;
  if (scene.mMetaData == nullptr || !scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, reader))
    return nullptr;
  for (const MadeUpNames& names : ReadersMadeUpNames())
    if (Text(reader) == names.reader) return &names;
  return nullptr;
}

}  // namespace

std::string ReaderNodeName(const aiNode& node) {
  const std::string_view name = Text(node.mName);
  if (!name.empty() && !Matches(name, "$ColladaAutoName$_#")) return std::string(name);
  for (const char* key : {AI_METADATA_COLLADA_ID, AI_METADATA_COLLADA_SID}) {
    std::string other = MetadataText(node, key);
    if (!other.empty()) return other;
  }
  return {};
}

bool LightWavePivot(const aiNode& node) {
  constexpr std::string_view kPivot = "Pivot-";
  const std::string_view name = Text(node.mName);
  return name.substr(0, kPivot.size()) == kPivot && node.mNumChildren == 1 &&
         node.mChildren[0] != nullptr &&
         name.substr(kPivot.size()) == Text(node.mChildren[0]->mName);
}

bool RootIsFileNode(const aiNode& root) {
  const std::string_view name = Text(root.mName);
  // Unnamed roots (PLY, STL, AMF, COB, ...); Collada's is its visual scene, which keeps its id.
  if (name.empty() || !MetadataText(root, AI_METADATA_COLLADA_ID).empty()) return false;
  // <3DSRoot>, <BlenderRoot>, <ASERoot>, <LWORoot>, <SMD_root>, <MDL_root>, <MS3DRoot>, ...
  if (name.front() == '<' && name.back() == '>') return false;
  for (const std::string_view madeUp : {"RootNode", "$dummy_root", "$dummy_node", "WORLD", "3MF",
                                        "$CSM_DummyRoot", "$NDODummyRoot", "terrain_root"})
    if (name == madeUp) return false;
  // glTF 1 and 2 and IFC make "ROOT" or "Root" only to hold several top-level nodes, and never
  // put a mesh on it (B3D's root, the file's first node, is often called so).
  if ((name == "ROOT" || name == "Root") && root.mNumChildren != 1 && root.mNumMeshes == 0)
    return false;
  // AC3D's world object, which every such file has, is unnamed.
  if (Matches(name, "ACWorld_#")) return false;
  if (LightWavePivot(root)) return false;
  // OBJ, OpenGEX, X3D, M3D and Quake 3 BSP name the root after the file.
  for (const std::string_view extension :
       {".obj", ".ogex", ".x3d", ".x3db", ".m3d", ".a3d", ".bsp"})
    if (EndsWithNoCase(name, extension)) return false;
  return true;
}

NodeNames::NodeNames(const aiScene& scene) : scene_(scene), madeUp_(MadeUpNamesOf(scene)) {}

std::string NodeNames::Name(const aiNode& node) const {
  std::string name = ReaderNodeName(node);
  // A root that its reader made up and that holds the model's one object names no object.
  const bool madeUpRoot = &node == scene_.mRootNode && !RootIsFileNode(node);
  if (madeUpRoot || (madeUp_ != nullptr && MadeUp(name, madeUp_->nodes))) name.clear();
  return name.empty() ? MeshName(node) : name;
}

std::string NodeNames::MeshName(const aiNode& node) const {
  if (node.mNumMeshes == 0 || node.mMeshes == nullptr || node.mMeshes[0] >= scene_.mNumMeshes ||
      scene_.mMeshes[node.mMeshes[0]] == nullptr)
    return {};
  std::string_view name = Text(scene_.mMeshes[node.mMeshes[0]]->mName);
  if (madeUp_ == nullptr) return std::string(name);
  // A node shows all of its glTF mesh's primitives, so the first is "-0" where it has several.
  constexpr std::string_view kFirstPrimitive = "-0";
  if (madeUp_->numberedPrimitives && node.mNumMeshes > 1 && name.size() > kFirstPrimitive.size() &&
      name.substr(name.size() - kFirstPrimitive.size()) == kFirstPrimitive)
    name.remove_suffix(kFirstPrimitive.size());
  return MadeUp(name, madeUp_->meshes) ? std::string() : std::string(name);
}

}  // namespace modelimport
