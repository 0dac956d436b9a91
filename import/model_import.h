#pragma once

// A model file of any format that Assimp reads, as a MiniHost scene (docs/scene-file.md,
// "Models from other formats").

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "import/length_units.h"
#include "import/size_rounding.h"
#include "scene/scene.h"

struct aiNode;

namespace modelimport {

// What one model's reader may take before its file is refused.
struct ImportLimits {
  unsigned seconds = 60;
  std::size_t megabytes = 2048;
};

struct ImportOptions {
  // Off: every node is an ordinary node, its children only linked to it.
  bool groups = true;
  ImportLimits limits;
  // Each node gets, for each attribute, the text of its property of the attribute's name
  // (node_properties.h) as the attribute's text chunk.
  AttribTable attributes;
  // Each node with properties gets them all in a listing chunk (property_list.h).
  bool listProperties = false;
  // What the properties computed from the geometry (geometry_properties.h) are measured
  // in, and what a model's numbers are taken to be in where its format names no unit.
  LengthUnit units = LengthUnit::kMillimetre;
  LengthUnit fileUnits = LengthUnit::kMillimetre;
  // What length, width, thickness and size are rounded to in `units`; area and volume are
  // not rounded.
  SizeRounding rounding{};
  // Each node with meshes gets the geometry of its picture in shape chunks (shape_chunks.h).
  bool shapes = false;
  // Each node is named by the text of its property of this name (node_properties.h) where
  // it has one; empty: by its own name.
  std::string nameBy{};
};

// Told of each file that the reader opens for a model, the model itself included, once
// each, as the library named it (a glTF's buffer by the model's folder and its URI).
using OpenedFile = std::function<void(const std::string& path)>;

// Replaces `scene` with the model's nodes; on failure leaves `scene` unchanged and sets
// `error` to one message that names the file and the reason (the library's where it has
// one). An unreadable file, an unknown or broken format and a model without objects fail.
// What the user should know of a model that did import (one line each, naming the file)
// is added to `warnings` when it is given. `unrecognised`, when given, tells of a file that
// failed whether it is no model at all: its extension is not one format's alone (as .gltf
// is glTF's, but .xml is shared) and no reader recognises it by its content.
// `opened`, when given, gets every file that the reader opened for the model, whether it
// imported or not, also when the reader failed half way: files that no output may replace.
// `unitAssumed`, when given, tells of a model that did import whether its sizes were
// measured in `options.fileUnits` because its format names no unit. `propertyNames`, when
// given, gets the names of the model's own properties that its nodes have, where
// `options` looks any up (NodePropertyTexts::PropertyNames).
bool ImportModel(const std::string& path, const ImportOptions& options, scene::Scene& scene,
                 std::string& error, std::vector<std::string>* warnings = nullptr,
                 bool* unrecognised = nullptr, std::vector<std::string>* opened = nullptr,
                 bool* unitAssumed = nullptr, std::vector<std::string>* propertyNames = nullptr);

// ImportModel reads the model in a reader process of the calling thread's own, within
// `options.limits`: a reader that crashes, aborts, runs out of memory or does not finish
// in time costs that one file. It is safe to call from several threads at once.
// ReadModel is what that process runs: the same, inside this process and without limits,
// telling `opened` of each file as it is opened.
bool ReadModel(const std::string& path, const ImportOptions& options, scene::Scene& scene,
               std::string& error, std::vector<std::string>* warnings = nullptr,
               bool* unrecognised = nullptr, const OpenedFile& opened = {},
               bool* unitAssumed = nullptr, std::vector<std::string>* propertyNames = nullptr);

class NodeNames;
class NodePropertyTexts;
class NodeShapes;

// The file's node tree as top-level nodes of `scene`: the root itself where it holds meshes or
// is a node of the file, else its children (the root that the reader made up is dropped).
// Each node is named by `names`, a node that they leave unnamed as the host names it; where
// `texts` finds a name by a property (ImportOptions::nameBy), by that.
// Returns the number of nodes added.
// `texts` and `shapes`, when given, fill each node as it is added.
std::size_t MapNodeTree(const aiNode& root, const NodeNames& names, const ImportOptions& options,
                        scene::Scene& scene, NodePropertyTexts* texts = nullptr,
                        NodeShapes* shapes = nullptr);

// One line for each of the first few node names of the tree that fill aiString to its limit, so
// that the reader may have cut them (and two such names may have merged), then their count.
// Each line names `path`.
std::vector<std::string> CutNameWarnings(const aiNode& root, const std::string& path);

}  // namespace modelimport
