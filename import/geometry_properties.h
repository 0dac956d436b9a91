#pragma once

// The properties that the import computes from each node's geometry, beside the file's
// own: its size in its own axes (`length` >= `width` >= `thickness`, and `size` as
// "800 x 300 x 18"), its surface `area` and the `volume` that it encloses, in the units
// that the options name.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_import.h"
#include "property_list.h"

struct aiNode;
struct aiScene;

namespace minihost {

// A measure as its text: rounded to six significant digits, in plain decimals without
// trailing zeros ("800", "0.018", "1155600"); none for a value that is not finite.
std::optional<std::string> MeasureText(double value);

// Whether `name` is one of the properties computed from the geometry, compared without case.
bool IsComputedProperty(std::string_view name);

// How many millimetres one of the model's own units is: what its format says (glTF is in
// metres, FBX says so in its scene, the Collada reader has already scaled to metres), else
// `fileUnits`.
double ModelMillimetres(const aiScene& scene, LengthUnit fileUnits);

class GeometryProperties {
 public:
  // Measures only what `options` asks for: every property when it lists them, else those
  // that its attribute table names (compared without case), and nothing at all without.
  GeometryProperties(const aiScene& scene, const ImportOptions& options);
  ~GeometryProperties();
  GeometryProperties(const GeometryProperties&) = delete;
  GeometryProperties& operator=(const GeometryProperties&) = delete;

  // Measures the node for the calls below, until the next node. A node without geometry
  // has none of the properties.
  void Measure(const aiNode& node);
  // The measured node's text for `options.attributes[attribute]`, where that attribute
  // names a computed property and the node has it.
  std::optional<std::string> Text(std::size_t attribute) const;
  // Adds every computed property that the measured node has, for the listing.
  void List(std::vector<NodeProperty>& properties) const;

 private:
  class Measurer;
  std::unique_ptr<Measurer> measurer_;
  bool listing_;
  std::vector<int> byAttribute_;  // each attribute's index in the computed properties, or -1
  unsigned needs_ = 0;
};

}  // namespace minihost
