#pragma once

// The format of a model told from its bytes, for standard input, which has no name.

#include <string>

namespace kitroll {

// The formats that standard input may hold, as --stdin-format names them.
constexpr const char* kStdinFormats[] = {"glb", "fbx", "obj", "stl", "ply"};

// The format that the bytes of a model show: one of kStdinFormats, "gltf" for the JSON of
// a glTF, empty for none that kitroll knows.
std::string SniffedFormat(const std::string& bytes);

}  // namespace kitroll
