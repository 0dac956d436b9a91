#include "opened_files.h"

namespace modelimport {

Assimp::IOStream* OpenedFilesIO::Open(const char* file, const char* mode) {
  Assimp::IOStream* stream = Assimp::DefaultIOSystem::Open(file, mode);
  // A file that does not open is none of the model's.
  if (stream != nullptr && opened_ && told_.insert(file).second) opened_(file);
  return stream;
}

}  // namespace modelimport
