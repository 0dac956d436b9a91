#pragma once

// The geometry that the rows' pictures are drawn from: the shape chunks that the import puts
// on a model's nodes (import/shape_chunks.h), found by node. Scene files hold none.

#include <array>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "output/picture.h"
#include "scene/scene.h"

namespace kitroll {

// Why a row has no picture.
enum class NoPicture {
  kNone,          // it has one
  kSceneFile,     // its object is of a scene file, which holds no geometry
  kNoMesh,        // neither its object nor, for an assembly, anything in it has a mesh
  kNoFaceInView,  // it has meshes, but none with a face turned to the view
};

struct PictureTriangles {
  std::vector<Triangle> triangles;  // in the scene's axes, every one turned to the view
  NoPicture missing = NoPicture::kNone;
};

class ShapeIndex {
 public:
  // Takes in the nodes of one input, before its scene is merged with the others': nodes
  // keep their addresses when scenes merge, and each model numbers its meshes its own way.
  void AddModel(const scene::Scene& scene);
  void AddSceneFile(const scene::Scene& scene);

  // The triangles of `node`'s picture: those of its own meshes and, for a group head, those
  // of every node below it; of those turned to the view, the kPictureTriangles largest in
  // the scene.
  PictureTriangles Gather(INode* node) const;

 private:
  struct Mesh {
    std::vector<Triangle> triangles;  // the largest first
    std::vector<float> areas;         // theirs, in the mesh's own axes
  };
  struct Shown {
    std::array<float, 12> world;
    // How much the transform can grow an area at most, and whether it mirrors.
    float stretch;
    bool mirrors;
    std::vector<const Mesh*> meshes;
  };
  bool OfSceneFile(INode* node) const;

  std::deque<Mesh> meshes_;
  std::unordered_map<const INode*, Shown> shown_;
  std::unordered_set<const INode*> sceneFileTops_;
};

}  // namespace kitroll
