#pragma once

// The properties of a model's nodes as texts (their metadata, FBX's UserProperties text,
// the material of a node's first mesh, what their geometry measures), and the attribute
// texts that the import fills from them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry_properties.h"
#include "mesh_properties.h"
#include "model_import.h"
#include "property_list.h"

struct aiNode;
struct aiScene;

namespace modelimport {

// What the attribute editor's Data field holds; a longer text is cut to this.
constexpr std::size_t kAttribTextChars = 131;

// The node's properties in the order a name is looked up: its own entries as the reader
// gives them, then the `name = value` lines of FBX's UserProperties text, then `material`
// for its first mesh's material (none for a material that the reader made up), unless
// `material` is off.
std::vector<NodeProperty> NodeProperties(const aiScene& scene, const aiNode& node,
                                         bool material = true);

// The node name that a property's text gives: the text, with a '#' after it where it ends in a
// digit or a '#'. The census takes trailing digits for a copy number and drops them, where a
// property's text is an identity ("1818 x 800 x 306", "DIN 912 M6"); ending in another
// character, the name is counted whole. The '#' after one that ends in '#' keeps two texts
// from ever giving one name.
std::string PropertyNodeName(std::string text);

// Fills the imported nodes, as they are mapped, with their attribute texts for
// `options.attributes` and, with `options.listProperties`, their listing chunk, and finds
// the name that `options.nameBy` gives them. After a node's own properties come those
// computed from its geometry and its meshes, so that a property of the file's own of the
// same name goes first.
// The most property names that NodePropertyTexts gathers of one model.
constexpr std::size_t kMostPropertyNames = 1000;

class NodePropertyTexts {
 public:
  NodePropertyTexts(const aiScene& scene, const ImportOptions& options, std::string path);

  // Whether the options ask for anything at all.
  bool Wanted() const;
  void Fill(const aiNode& from, scene::SceneNode& node);
  // The host's text of the last filled node's property that `options.nameBy` names; none
  // where it has no such property or an empty one.
  const std::optional<std::string>& NamedBy() const { return namedBy_; }
  // What the user should know, one line each, naming the file: a unit of the file that was
  // not taken; the first few nodes that have no sizes though they have geometry, and why,
  // then how many more; the first few texts that were cut, naming the node and the
  // property, then how many more.
  std::vector<std::string> Warnings() const;
  // Whether sizes are measured in a unit that the file does not name (GeometryProperties).
  bool UnitAssumed() const { return geometry_.UnitAssumed(); }
  // The names (the host's text) of the properties with a text that the filled nodes have
  // of the file's own, each once, in the order met, at most kMostPropertyNames of them;
  // gathered only where attributes or a name's property are looked up, so that a name
  // asked for that none has can be told.
  const std::vector<std::string>& PropertyNames() const { return propertyNames_; }

 private:
  const aiScene& scene_;
  const ImportOptions& options_;
  // The properties to look up: the attributes', then the one that names the nodes.
  const ImportOptions lookups_;
  bool material_;
  GeometryProperties geometry_;
  MeshProperties meshes_;
  std::optional<std::string> namedBy_;
  std::vector<std::string> propertyNames_;
  std::unordered_set<std::string> seenNames_;
  std::string path_;
  std::vector<std::pair<std::int32_t, std::string>> texts_;  // one node's, kept for its room
  std::vector<std::string> cutLines_;
  std::size_t cut_ = 0;
  std::vector<std::string> unmeasuredLines_;
  std::size_t unmeasured_ = 0;
};

}  // namespace modelimport
