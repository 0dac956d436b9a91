#pragma once

// A node's properties as the model gives them, kept on the node in one chunk of MiniHost's
// own when the import is asked to list them (ImportOptions::listProperties), so that they
// come back from the reader process with the scene.

#include <optional>
#include <string>
#include <vector>

#include "host/scene.h"

namespace modelimport {

// The key of the listing chunk: MiniHost's class id, sub id 0.
constexpr Class_ID kPropertyListClassId(0x6d696e69, 0x70726f70);
constexpr SClass_ID kPropertyListSuperClassId = UTILITY_CLASS_ID;

enum class PropertySource {
  kFile,      // the file's own: a user-defined property
  kFormat,    // one that the format or its reader sets on every node (FBX: IsNull, InheritType)
  kMesh,      // `material`: the material of the node's first mesh
  kGeometry,  // computed from the node's geometry: `length`, `size`, `volume`, ...
};

struct NodeProperty {
  std::string name;  // UTF-8, as the file spells it
  PropertySource source = PropertySource::kFile;
  std::string type;  // "string", "integer", "float", "boolean", "vector" or "object"
  // UTF-8; none for a vector or an object, whose values are not taken.
  std::optional<std::string> text;
};

std::string EncodePropertyList(const std::vector<NodeProperty>& properties);
// False when `bytes` is no such list.
bool DecodePropertyList(const std::string& bytes, std::vector<NodeProperty>& properties);

// The node's listed properties; empty when it has no listing chunk (or a broken one).
std::vector<NodeProperty> ListedProperties(INode& node);

const char* SourceName(PropertySource source);

}  // namespace modelimport
