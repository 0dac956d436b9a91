#pragma once

// The shape chunks (shape_chunks.h) of a model's nodes, filled from the model as its nodes
// are mapped.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <assimp/matrix4x4.h>

#include "shape_chunks.h"
#include "scene/scene_node.h"

struct aiMesh;
struct aiNode;
struct aiScene;

namespace modelimport {

// The mesh's triangles, at most `most`, the largest first: faces of more corners as fans of
// triangles; points, lines, faces with a corner that is missing or not finite and faces
// without area are left out. A mesh of more triangles is drawn coarser, its corners merged
// on a grid as fine as leaves at most `most`.
std::vector<Triangle> MeshTriangles(const aiMesh& mesh, std::size_t most);

class NodeShapes {
 public:
  explicit NodeShapes(const aiScene& scene);

  // Gives a node that shows meshes its placement chunk and, in a mesh chunk, those of its
  // meshes that no node filled before it shows.
  void Fill(const aiNode& from, scene::SceneNode& node);

 private:
  // The node's transform in the whole scene, its parents' included also where the mapping
  // drops them (a root that the reader made up, a pivot).
  const aiMatrix4x4& World(const aiNode& node);

  const aiScene& scene_;
  std::unordered_map<const aiNode*, aiMatrix4x4> world_;
  std::vector<bool> sent_;
};

}  // namespace modelimport
