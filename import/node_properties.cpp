#include "node_properties.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <assimp/ColladaMetaData.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "assimp_text.h"
#include "attrib/attrib_store.h"
#include "scene/host_text.h"

namespace modelimport {

namespace {

// The names that Assimp's FBX reader sets on every node itself, and the properties that
// FBX gives every model (FbxNode's own), which the reader passes on beside the user's.
constexpr std::string_view kFbxKeys[] = {"UserProperties",
                                         "IsNull",
                                         "UDP3DSMAX",
                                         "QuaternionInterpolate",
                                         "RotationOffset",
                                         "RotationPivot",
                                         "ScalingOffset",
                                         "ScalingPivot",
                                         "TranslationActive",
                                         "TranslationMin",
                                         "TranslationMax",
                                         "TranslationMinX",
                                         "TranslationMinY",
                                         "TranslationMinZ",
                                         "TranslationMaxX",
                                         "TranslationMaxY",
                                         "TranslationMaxZ",
                                         "RotationOrder",
                                         "RotationSpaceForLimitOnly",
                                         "RotationStiffnessX",
                                         "RotationStiffnessY",
                                         "RotationStiffnessZ",
                                         "AxisLen",
                                         "PreRotation",
                                         "PostRotation",
                                         "RotationActive",
                                         "RotationMin",
                                         "RotationMax",
                                         "RotationMinX",
                                         "RotationMinY",
                                         "RotationMinZ",
                                         "RotationMaxX",
                                         "RotationMaxY",
                                         "RotationMaxZ",
                                         "InheritType",
                                         "ScalingActive",
                                         "ScalingMin",
                                         "ScalingMax",
                                         "ScalingMinX",
                                         "ScalingMinY",
                                         "ScalingMinZ",
                                         "ScalingMaxX",
                                         "ScalingMaxY",
                                         "ScalingMaxZ",
                                         "GeometricTranslation",
                                         "GeometricRotation",
                                         "GeometricScaling",
                                         "MinDampRangeX",
                                         "MinDampRangeY",
                                         "MinDampRangeZ",
                                         "MaxDampRangeX",
                                         "MaxDampRangeY",
                                         "MaxDampRangeZ",
                                         "MinDampStrengthX",
                                         "MinDampStrengthY",
                                         "MinDampStrengthZ",
                                         "MaxDampStrengthX",
                                         "MaxDampStrengthY",
                                         "MaxDampStrengthZ",
                                         "PreferedAngleX",
                                         "PreferedAngleY",
                                         "PreferedAngleZ",
                                         "LookAtProperty",
                                         "UpVectorProperty",
                                         "Show",
                                         "NegativePercentShapeSupport",
                                         "DefaultAttributeIndex",
                                         "Freeze",
                                         "LODBox",
                                         "Lcl Translation",
                                         "Lcl Rotation",
                                         "Lcl Scaling",
                                         "Visibility",
                                         "Visibility Inheritance",
                                         "Primary Visibility",
                                         "Casts Shadows",
                                         "Receive Shadows",
                                         "currentUVSet",
                                         "MaxHandle"};

// The names that the readers give the material they make where the file has none (the
// library's own, 3DS's and IFC's).
constexpr std::string_view kMadeUpMaterials[] = {AI_DEFAULT_MATERIAL_NAME, "%%%DEFAULT",
                                                 "<IFCDefault>"};

PropertySource SourceOf(std::string_view key, bool fbx) {
  if (key == AI_METADATA_COLLADA_ID || key == AI_METADATA_COLLADA_SID)
    return PropertySource::kFormat;
  if (fbx && std::find(std::begin(kFbxKeys), std::end(kFbxKeys), key) != std::end(kFbxKeys))
    return PropertySource::kFormat;
  return PropertySource::kFile;
}

template <class Number>
std::string Shortest(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class Value>
Value Read(const aiMetadataEntry& entry) {
  Value value;
  std::memcpy(&value, entry.mData, sizeof value);
  return value;
}

// The entry's value as text, and its type's name; no text for vectors and nested values.
void Describe(const aiMetadataEntry& entry, NodeProperty& p) {
  switch (entry.mType) {
    case AI_BOOL:
      p.type = "boolean";
      p.text = Read<bool>(entry) ? "true" : "false";
      break;
    case AI_INT32:
      p.type = "integer";
      p.text = std::to_string(Read<std::int32_t>(entry));
      break;
    case AI_UINT64:
      p.type = "integer";
      p.text = std::to_string(Read<std::uint64_t>(entry));
      break;
    case AI_FLOAT:
      p.type = "float";
      p.text = Shortest(Read<float>(entry));
      break;
    case AI_DOUBLE:
      p.type = "float";
      p.text = Shortest(Read<double>(entry));
      break;
    case AI_AISTRING:
      p.type = "string";
      p.text = std::string(Text(*static_cast<const aiString*>(entry.mData)));
      break;
    case AI_AIVECTOR3D:
      p.type = "vector";
      break;
    default:
      p.type = "object";
      break;
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The `name = value` lines of a UserProperties text, whose line ends the file writes as
// "&cr;" and "&lf;" (real ones are taken too).
void AddUserPropertyLines(std::string_view text, std::vector<NodeProperty>& properties) {
  std::string lines(text);
  for (const std::string_view escape : {"&cr;", "&lf;"})
    for (std::size_t at; (at = lines.find(escape)) != std::string::npos;)
      lines.replace(at, escape.size(), "\n");
  std::string_view rest = lines;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, equals));
    if (name.empty()) continue;
    properties.push_back({std::string(name), PropertySource::kFile, "string",
                          std::string(Trimmed(line.substr(equals + 1)))});
  }
}

void AddMeshMaterial(const aiScene& scene, const aiNode& node,
                     std::vector<NodeProperty>& properties) {
  if (node.mNumMeshes == 0 || node.mMeshes == nullptr || node.mMeshes[0] >= scene.mNumMeshes)
    return;
  const aiMesh* mesh = scene.mMeshes[node.mMeshes[0]];
  if (mesh == nullptr || mesh->mMaterialIndex >= scene.mNumMaterials) return;
  const aiMaterial* material = scene.mMaterials[mesh->mMaterialIndex];
  aiString name;
  if (material == nullptr || material->Get(AI_MATKEY_NAME, name) != aiReturn_SUCCESS) return;
  if (Text(name).empty() || std::find(std::begin(kMadeUpMaterials), std::end(kMadeUpMaterials),
                                      Text(name)) != std::end(kMadeUpMaterials))
    return;
  properties.push_back({"material", PropertySource::kMesh, "string", std::string(Text(name))});
}

}  // namespace

std::vector<NodeProperty> NodeProperties(const aiScene& scene, const aiNode& node, bool material) {
  std::vector<NodeProperty> properties;
  const aiMetadata* meta = node.mMetaData;
  std::string_view userProperties;
  if (meta != nullptr && meta->mKeys != nullptr && meta->mValues != nullptr) {
    const bool fbx = ReadBy(scene, "FBX");
    for (unsigned i = 0; i < meta->mNumProperties; ++i) {
      if (meta->mValues[i].mData == nullptr) continue;
      NodeProperty p;
      p.name = std::string(Text(meta->mKeys[i]));
      p.source = SourceOf(p.name, fbx);
      Describe(meta->mValues[i], p);
      if (fbx && p.name == "UserProperties" && meta->mValues[i].mType == AI_AISTRING)
        userProperties = Text(*static_cast<const aiString*>(meta->mValues[i].mData));
      properties.push_back(std::move(p));
    }
  }
  AddUserPropertyLines(userProperties, properties);
  if (material) AddMeshMaterial(scene, node, properties);
  return properties;
}

std::string PropertyNodeName(std::string text) {
  if (!text.empty() && ((text.back() >= '0' && text.back() <= '9') || text.back() == '#'))
    text += '#';
  return text;
}

namespace {

// The options with the property that names the nodes as one more attribute to look up.
ImportOptions WithNameBy(const ImportOptions& options) {
  ImportOptions lookups = options;
  if (!options.nameBy.empty()) lookups.attributes.push_back({options.nameBy, 0});
  return lookups;
}

// Of the lines of one kind that tell of nodes, those shown before their count.
constexpr std::size_t kShown = 3;

}  // namespace

NodePropertyTexts::NodePropertyTexts(const aiScene& scene, const ImportOptions& options,
                                     std::string path)
    : scene_(scene),
      options_(options),
      lookups_(WithNameBy(options)),
      // Looking a material up costs; only a listing or a column of that name needs it.
      material_(options.listProperties ||
                std::any_of(lookups_.attributes.begin(), lookups_.attributes.end(),
                            [](const AttribDef& def) { return SameNoCase(def.name, "material"); })),
      geometry_(scene, lookups_),
      meshes_(scene, lookups_),
      path_(std::move(path)) {}

bool NodePropertyTexts::Wanted() const {
  return !lookups_.attributes.empty() || options_.listProperties;
}

void NodePropertyTexts::Fill(const aiNode& from, scene::SceneNode& node) {
  const std::vector<NodeProperty> properties = NodeProperties(scene_, from, material_);
  geometry_.Measure(from);
  if (!geometry_.Unmeasured().empty() && ++unmeasured_ <= kShown)
    unmeasuredLines_.push_back(path_ + ": node \"" + scene::HostTextToUtf8(node.Name()) +
                               "\": no sizes: " + std::string(geometry_.Unmeasured()));
  meshes_.Find(from);
  namedBy_.reset();
  if (options_.listProperties) {
    std::vector<NodeProperty> listed = properties;
    geometry_.List(listed);
    meshes_.List(listed);
    if (!listed.empty()) {
      const std::string list = EncodePropertyList(listed);
      void* data = HostMalloc(list.size());
      std::memcpy(data, list.data(), list.size());
      node.AddAppDataChunk(kPropertyListClassId, kPropertyListSuperClassId, 0,
                           static_cast<std::uint32_t>(list.size()), data);
    }
  }
  if (lookups_.attributes.empty()) return;
  // Names as the host's text once, not once for each attribute.
  std::vector<std::string> names;
  names.reserve(properties.size());
  for (const NodeProperty& p : properties) {
    names.push_back(scene::HostName(p.name));
    if (p.text && seenNames_.size() < kMostPropertyNames && seenNames_.insert(names.back()).second)
      propertyNames_.push_back(names.back());
  }
  texts_.clear();
  for (std::size_t a = 0; a < lookups_.attributes.size(); ++a) {
    const AttribDef& def = lookups_.attributes[a];
    std::size_t i = 0;
    while (i < properties.size() && !(properties[i].text && SameNoCase(names[i], def.name))) ++i;
    // The file's own property first, then what the geometry measures (plain ASCII), then
    // what the meshes give.
    std::optional<std::string> found =
        i < properties.size() ? scene::HostName(*properties[i].text) : geometry_.Text(a);
    if (!found && (found = meshes_.Text(a))) found = scene::HostName(*found);
    if (!found) continue;
    // The last lookup, past the attributes, is the name's, which is never cut.
    if (a == options_.attributes.size()) {
      if (!found->empty()) namedBy_ = PropertyNodeName(std::move(*found));
      continue;
    }
    if (found->size() > kAttribTextChars) {
      found->resize(kAttribTextChars);
      if (++cut_ <= kShown)
        cutLines_.push_back(path_ + ": node \"" + scene::HostTextToUtf8(node.Name()) +
                            "\": property \"" +
                            scene::HostTextToUtf8(i < names.size() ? names[i] : def.name) +
                            "\": text cut to " + std::to_string(kAttribTextChars) + " characters");
    }
    texts_.emplace_back(def.id, std::move(*found));
  }
  // Room for them at once: nodes of many texts are the common case here.
  node.ReserveChunks(node.Chunks().size() + texts_.size());
  for (const auto& [id, text] : texts_) {
    char* data = static_cast<char*>(HostMalloc(text.size() + 1));
    std::memcpy(data, text.c_str(), text.size() + 1);
    PutAttribText(&node, data, static_cast<std::uint32_t>(text.size() + 1), id);
  }
}

std::vector<std::string> NodePropertyTexts::Warnings() const {
  std::vector<std::string> lines;
  if (!geometry_.UnitNote().empty()) lines.push_back(path_ + ": " + geometry_.UnitNote());
  lines.insert(lines.end(), unmeasuredLines_.begin(), unmeasuredLines_.end());
  if (unmeasured_ > unmeasuredLines_.size())
    lines.push_back(path_ + ": " + std::to_string(unmeasured_ - unmeasuredLines_.size()) +
                    " more nodes have no sizes");
  lines.insert(lines.end(), cutLines_.begin(), cutLines_.end());
  if (cut_ > cutLines_.size())
    lines.push_back(path_ + ": " + std::to_string(cut_ - cutLines_.size()) +
                    " more property texts were cut to " + std::to_string(kAttribTextChars) +
                    " characters");
  return lines;
}

}  // namespace modelimport
