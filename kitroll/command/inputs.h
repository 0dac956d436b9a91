#pragma once

// The inputs of a census as the user named them, folders expanded in place.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "record/refusal.h"

namespace kitroll {

struct Input {
  std::string path;       // as given, or the folder as given joined with the path below it
  bool sceneFile;         // a MiniHost scene file (*.json, any case), else a model file
  bool inFolder = false;  // found by a folder walk, not named by the user
  // "-", standard input (stdin_input.h): the file that holds its copy, or why there is none.
  std::string readFrom{};
  std::string refusal{};
};

// A folder that was walked, and what it gave.
struct WalkedFolder {
  std::string path;       // as given
  std::size_t first = 0;  // its files are inputs[first, first + count)
  std::size_t count = 0;
  std::size_t skipped = 0;  // files with no model format's extension
  // It, or subfolders of it, that could not be read and why, in byte order of their paths;
  // the rest of it was walked.
  std::vector<Refusal> unreadable;
};

struct ExpandedInputs {
  std::vector<Input> inputs;
  std::vector<WalkedFolder> folders;  // in the order given
};

// Whether a file name's extension (".3ds", as it stands) is one a model reader takes.
using ModelExtensionTest = std::function<bool(const std::string& extension)>;

// Each path in order; a folder gives the files in it and below it whose extension is a
// model format's, in byte order of their paths relative to it, and counts every other
// file there as skipped. Any entry but a subfolder is a file here: a FIFO, a device or a
// link of a model's name is an input, to be refused as on the command line. Links to
// folders are not followed. A subfolder that cannot be read costs only itself.
ExpandedInputs ExpandInputs(const std::vector<std::string>& paths,
                            const ModelExtensionTest& isModelExtension);

bool IsSceneFileName(const std::string& path);

// The folder's one summary line of the files that it gave no model: "FOLDER: 3 files
// skipped: no model format".
std::string FilesSkipped(const std::string& folder, std::size_t count);

}  // namespace kitroll
