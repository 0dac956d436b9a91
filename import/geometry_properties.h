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

  bool Wanted() const;
  // Adds the node's asked-for properties that it has (a node without geometry has none).
  void Add(const aiNode& node, std::vector<NodeProperty>& properties);

 private:
  class Measurer;
  std::unique_ptr<Measurer> measurer_;
  std::vector<std::size_t> wanted_;  // indices into the table of computed properties
  unsigned needs_ = 0;
};

}  // namespace minihost
