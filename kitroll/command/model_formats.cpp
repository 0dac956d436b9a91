#include "model_formats.h"

#include <assimp/Importer.hpp>

namespace kitroll {

bool IsModelExtension(const std::string& extension) {
  // One importer for the whole walk: making one registers every reader.
  static const Assimp::Importer importer;
  return importer.IsExtensionSupported(extension);
}

}  // namespace kitroll
