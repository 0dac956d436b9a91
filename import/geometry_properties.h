#pragma once

// The properties that the import computes from each node's geometry, beside the file's
// own: its size in its own axes (`length` >= `width` >= `thickness`, and `size` as
// "800 x 300 x 18"), its surface `area` and the `volume` that it encloses, in the units
// that the options name. A node is measured in its own axes as the scene stretches them,
// with the rotation of its placing taken out (affine.h, Stretch), so that a sheared part
// keeps its true area and volume and agrees with the assembly that holds it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_import.h"
#include "property_list.h"

struct aiNode;
struct aiScene;

namespace modelimport {

// Whether `name` is one of the properties computed from the geometry, compared without case.
bool IsComputedProperty(std::string_view name);

// The names of those properties, in the order that a listing gives them.
std::vector<std::string_view> ComputedPropertyNames();

class GeometryProperties {
 public:
  // Measures only what `options` asks for: every property when it lists them, else those
  // that its attribute table names (compared without case), and nothing at all without.
  GeometryProperties(const aiScene& scene, const ImportOptions& options);
  ~GeometryProperties();
  GeometryProperties(const GeometryProperties&) = delete;
  GeometryProperties& operator=(const GeometryProperties&) = delete;

  // Measures the node for the calls below, until the next node. A node without geometry
  // has none of the properties, nor has one with a coordinate or a transformation that is
  // not finite, or sizes beyond a double.
  void Measure(const aiNode& node);
  // Why the measured node has none of the properties though it has geometry, in words for
  // the user; empty where it has them or has no geometry.
  std::string_view Unmeasured() const;
  // Why the unit that the file names was not taken, and which was, in words for the user;
  // empty where it was taken or nothing is measured.
  const std::string& UnitNote() const { return unitNote_; }
  // Whether anything is measured and the file's format names no unit, so that its numbers
  // were taken in `options.fileUnits`.
  bool UnitAssumed() const { return unitAssumed_; }
  // The measured node's text for `options.attributes[attribute]`, where that attribute
  // names a computed property and the node has it.
  std::optional<std::string> Text(std::size_t attribute) const;
  // Adds every computed property that the measured node has, for the listing.
  void List(std::vector<NodeProperty>& properties) const;

 private:
  class Measurer;
  std::unique_ptr<Measurer> measurer_;
  bool listing_;
  SizeRounding rounding_;
  std::vector<int> byAttribute_;  // each attribute's index in the computed properties, or -1
  unsigned needs_ = 0;
  std::string unitNote_;
  bool unitAssumed_ = false;
};

}  // namespace modelimport
