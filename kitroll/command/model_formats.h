#pragma once

#include <string>

namespace kitroll {

// Whether one of Assimp's readers takes files with this extension (".3ds"), any case.
bool IsModelExtension(const std::string& extension);

}  // namespace kitroll
