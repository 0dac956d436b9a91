#pragma once

// The names that the import gives a model's nodes: those the file gives them, never those
// that its reader makes up for what the file leaves unnamed (docs/scene-file.md lists them).

#include <string>

struct aiNode;
struct aiScene;

namespace modelimport {

struct MadeUpNames;

// The node's name as the reader hands it over, in UTF-8. The Collada reader names a node by
// its name attribute and keeps its id and sid as metadata; a node without a name (or with one
// beyond aiString's limit, which the reader drops) is named by its id, else its sid.
std::string ReaderNodeName(const aiNode& node);

// Whether the root is a node of the file, not one that its reader made up to hold the file's
// top-level nodes or the model's one object. Only the root is there to tell, so this goes by
// what each reader names the roots it makes.
bool RootIsFileNode(const aiNode& root);

// The LightWave reader puts a node "Pivot-LAYER" above each layer LAYER, to hold the layer's
// pivot point: part of the layer, not a node of the file.
bool LightWavePivot(const aiNode& node);

// The names of one model's nodes and meshes as its file gives them.
class NodeNames {
 public:
  explicit NodeNames(const aiScene& scene);

  // The node's name in UTF-8, else its first mesh's; empty where the file names neither.
  std::string Name(const aiNode& node) const;
  // The name of the node's first mesh in UTF-8 (without the "-N" that the glTF readers add to
  // each primitive of a mesh of several); empty where the file gives none.
  std::string MeshName(const aiNode& node) const;

 private:
  const aiScene& scene_;
  const MadeUpNames* madeUp_;  // this model's reader's, or null where it makes up none
};

}  // namespace modelimport
