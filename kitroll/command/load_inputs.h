#pragma once

// Loading the inputs, several at once, and merging them into one scene.

#include <functional>
#include <string>
#include <vector>

#include "import/model_import.h"
#include "inputs.h"
#include "progress.h"
#include "scene/scene.h"

namespace kitroll {

// About what one model reader takes at most while it reads a model of everyday size: the
// library loaded, the file, the model and its scene.
constexpr std::size_t kReaderMegabytes = 32;

// The memory that the system can give without swapping (MemAvailable), in megabytes; 0
// when it does not say.
std::size_t AvailableMegabytes();

// How many of `jobs` model readers fit in `megabytes` at kReaderMegabytes each; one at
// least.
unsigned ReadersThatFit(unsigned jobs, std::size_t megabytes);

struct LoadedInput {
  scene::Scene scene;
  bool loaded = false;
  // Not loaded, and no model: a file of a folder walk whose extension several formats
  // share and that no reader recognises by its content.
  bool notModel = false;
  std::string error;  // when not loaded: the file and the reason
  std::vector<std::string> warnings;
  // Loaded from a model whose sizes were measured in --file-units: its format names no unit.
  bool unitAssumed = false;
  // The files that the model reader opened for it, loaded or not: the model and what it is
  // made of.
  std::vector<std::string> opened;
  // The names of the model's own properties that its nodes have, where the census looks
  // any up (ImportModel).
  std::vector<std::string> propertyNames;
};

// Each input loaded on its own into its own scene (a scene file read, a model imported)
// into `loaded`, which has a place for each, by up to `jobs` threads at once; `done` is
// called with each input's number once it is loaded, from the thread that loaded it.
void LoadInputs(const std::vector<Input>& inputs, const modelimport::ImportOptions& options,
                unsigned jobs, Progress& progress, std::vector<LoadedInput>& loaded,
                const std::function<void(std::size_t)>& done);

// One scene with the nodes of every loaded input, in input order. Moves the scenes'
// nodes: a lone loaded input's scene is taken as it is.
scene::Scene MergeLoaded(std::vector<LoadedInput>& loaded);

// Keeps `scene` unfreed until the process ends, which frees it at once: the nodes of a large
// model and their chunks take longer to free one by one than to count. For the scenes that a
// command is done with as it ends.
const scene::Scene& KeepToTheEnd(scene::Scene scene);

}  // namespace kitroll
