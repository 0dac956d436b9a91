#pragma once

// The properties that the import computes from each node's meshes, beside the sizes that
// geometry_properties.h measures: `mesh`, the name of its first mesh as the file gives it,
// and `shape`, a short fingerprint of its geometry that is the same for every instance of
// one geometry whatever the instance's name, scale or place.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model_import.h"
#include "node_names.h"
#include "property_list.h"

struct aiNode;
struct aiScene;

namespace modelimport {

// The names of these properties: `mesh` and `shape`.
std::vector<std::string_view> MeshPropertyNames();

class MeshProperties {
 public:
  // Finds only what `options` asks for: both properties when it lists them, else those that
  // its attribute table names (compared without case).
  MeshProperties(const aiScene& scene, const ImportOptions& options);

  // Finds the node's properties for the calls below, until the next node. A node without
  // meshes has neither.
  void Find(const aiNode& node);
  // The found node's text (UTF-8) for `options.attributes[attribute]`, where that attribute
  // names one of these properties and the node has it.
  std::optional<std::string> Text(std::size_t attribute) const;
  // Adds each of these properties that the found node has, for the listing.
  void List(std::vector<NodeProperty>& properties) const;

 private:
  // Twelve hexadecimal digits of a hash of the node's meshes in its own axes: their corners,
  // taken relative to the box around them all and rounded to a 1024th of its longest side,
  // and their faces; the last digit is a letter, so that a name that is a shape has no
  // trailing digits to lose. Instances share their list of mesh numbers, and are hashed once.
  std::optional<std::string> Shape(const aiNode& node);

  const aiScene& scene_;
  NodeNames names_;
  bool listing_;
  std::vector<int> byAttribute_;  // 0 for `mesh`, 1 for `shape`, -1 for neither
  bool wantMesh_ = false, wantShape_ = false;
  std::optional<std::string> mesh_, shape_;  // the found node's
  std::unordered_map<std::string, std::string> shapes_;
};

}  // namespace modelimport
