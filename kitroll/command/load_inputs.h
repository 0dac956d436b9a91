#pragma once

// Loading the inputs, several at once, and merging them into one scene.

#include <string>
#include <vector>

#include "import/model_import.h"
#include "inputs.h"
#include "progress.h"
#include "scene/scene.h"

namespace kitroll {

struct LoadedInput {
  minihost::Scene scene;
  bool loaded = false;
  // Not loaded, and no model: a file of a folder walk that no reader recognises.
  bool notModel = false;
  std::string error;  // when not loaded: the file and the reason
  std::vector<std::string> warnings;
};

// Each input loaded on its own into its own scene (a scene file read, a model imported),
// by up to `jobs` threads at once; the result is in input order whatever `jobs` is.
std::vector<LoadedInput> LoadInputs(const std::vector<Input>& inputs,
                                    const minihost::ImportOptions& options, unsigned jobs,
                                    Progress& progress);

// One scene with the nodes of every loaded input, in input order. Moves the scenes'
// nodes: a lone loaded input's scene is taken as it is.
minihost::Scene MergeLoaded(std::vector<LoadedInput>& loaded);

}  // namespace kitroll
