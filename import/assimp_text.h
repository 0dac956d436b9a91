#pragma once

// Texts of Assimp's scene as the import reads them.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

#include <assimp/commonMetaData.h>
#include <assimp/scene.h>

#include "import/no_case.h"

namespace modelimport {

// The text of an aiString. Its length is trusted no further than its buffer: the X reader
// copies a longer name whole, past the buffer's end.
inline std::string_view Text(const aiString& text) {
  return std::string_view(text.data, std::min<std::size_t>(text.length, MAXLEN - 1));
}

// Whether the name of the reader that read the scene, which the library puts in the scene's
// metadata ("glTF2 Importer", "Autodesk FBX Importer", ...), holds `part`.
inline bool ReadBy(const aiScene& scene, std::string_view part) {
  aiString format;
  return scene.mMetaData != nullptr && scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, format) &&
         Text(format).find(part) != std::string_view::npos;
}

}  // namespace modelimport
