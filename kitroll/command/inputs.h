#pragma once

// The inputs of a census as the user named them, folders expanded in place.

#include <functional>
#include <string>
#include <vector>

namespace kitroll {

struct Input {
  std::string path;  // as given, or the folder as given joined with the path below it
  bool sceneFile;    // a MiniHost scene file (*.json, any case), else a model file
};

struct ExpandedInputs {
  std::vector<Input> inputs;
  // One line each, without the program's prefix: the skipped-files summary of a folder.
  std::vector<std::string> notes;
  // One line each: folders and subfolders that could not be read, folders without a model
  // file.
  std::vector<std::string> errors;
};

// Whether a file name's extension (".3ds", as it stands) is one a model reader takes.
using ModelExtensionTest = std::function<bool(const std::string& extension)>;

// Each path in order; a folder gives the model files in it and below it, in byte order of
// their paths relative to it, and every other file there is skipped and counted. A
// subfolder that cannot be read costs only itself.
ExpandedInputs ExpandInputs(const std::vector<std::string>& paths,
                            const ModelExtensionTest& isModelExtension);

bool IsSceneFileName(const std::string& path);

}  // namespace kitroll
