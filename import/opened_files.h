#pragma once

// The files that the model reader opens for one model: the model itself and what it is made
// of (a glTF's buffers, an OBJ's materials), which no output may replace.

#include <set>
#include <string>
#include <utility>

#include <assimp/DefaultIOSystem.h>

#include "model_import.h"

namespace modelimport {

// The library's own file access, telling `opened` of each file that it opens, once each.
class OpenedFilesIO : public Assimp::DefaultIOSystem {
 public:
  explicit OpenedFilesIO(OpenedFile opened) : opened_(std::move(opened)) {}
  Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;

 private:
  OpenedFile opened_;
  std::set<std::string> told_;
};

}  // namespace modelimport
