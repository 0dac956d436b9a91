#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "census/census_table.h"
#include "import/shape_chunks.h"
#include "scene/scene.h"

namespace outputtest {

// Gives `node` the text `text` for attribute `id`.
void Put(INode* node, const std::string& text, std::int32_t id);

// The census of the nodes named in `picks` (space-separated), as the module takes it.
CensusTable Census(const scene::Scene& scene, const std::string& picks, bool explodeGroups = true);

// The census of every top-level node.
CensusTable CensusOfAll(const scene::Scene& scene);

// A box's faces, two triangles each, counter-clockwise seen from outside, in the order +x,
// -x, +y, -y, +z, -z.
std::vector<modelimport::Triangle> Box(modelimport::Point3 low, modelimport::Point3 high);

// A transform that moves by (x, y, z), as a placement holds it.
std::array<float, 12> Moved(float x, float y, float z);

// Gives `node` the shape chunks that the import gives a node: its placement in the scene,
// showing the meshes numbered `meshes`, and `first` the meshes that it shows first.
void PutShape(scene::SceneNode* node, const std::array<float, 12>& world,
              const std::vector<std::uint32_t>& meshes,
              const std::vector<modelimport::ShapeMesh>& first = {});

}  // namespace outputtest
