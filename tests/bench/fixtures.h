#pragma once

// The inputs of the census command's benchmarks: generated scenes and models, and the
// test models of assimp-testmodels.

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Writes a MiniHost scene file of workshop bays until it holds at least `nodes` nodes:
// loose boxes, lamps and crates, a camera with a linked target, closed groups of chairs
// and tables, a shelf with bracket subgroups, an open bike group with wheel subgroups;
// attribute texts on crates and chairs. Returns the node count.
long WriteWorkshopScene(const std::string& path, long nodes);

// Writes a glTF 2.0 file of the same kind (loose boxes, chairs of legs and a seat,
// shelves of boards and brackets of screws), each part an instance of one triangle, until
// it holds at least `nodes` nodes. Returns the node count.
long WriteWorkshopGltf(const std::string& path, long nodes);

// Writes a glTF 2.0 file, its buffer beside it as PATH.bin, of one closed UV sphere of
// about `triangles` triangles, which `instances` nodes show, each turned its own way.
// Returns the sphere's number of triangles.
long WriteSphereGltf(const std::string& path, long triangles, long instances);

// Opens `path` for writing in `mode`, or exits 2 naming why.
FILE* CreateFile(const std::string& path, const char* mode);
// Closes a file that CreateFile opened, or exits 2 when it was not written whole.
void CloseFile(FILE* file, const std::string& path);

// Every regular file below `folder`, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace bench
