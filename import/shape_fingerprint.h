#pragma once

// A short fingerprint of each node's geometry, the same for every instance of one geometry
// whatever the instance's name, scale or place, so that a census can tell instances of one
// part from parts that only share a name.

#include <optional>
#include <string>
#include <unordered_map>

struct aiNode;
struct aiScene;

namespace minihost {

class ShapeFingerprints {
 public:
  explicit ShapeFingerprints(const aiScene& scene);

  // Twelve hexadecimal digits of a hash of the node's meshes in its own axes: their corners,
  // taken relative to the box around them all and rounded to a 1024th of its longest side,
  // and their faces. None for a node without meshes.
  std::optional<std::string> Of(const aiNode& node);

 private:
  const aiScene& scene_;
  // By the node's list of mesh numbers: instances share it, and are hashed once.
  std::unordered_map<std::string, std::string> known_;
};

}  // namespace minihost
