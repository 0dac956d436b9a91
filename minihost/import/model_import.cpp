#include "model_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "scene/host_text.h"

namespace minihost {

namespace {

// Empty when the file can be opened and read, else why not.
std::string Unreadable(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return errno == ENOENT ? "no such file"
                           : std::string("cannot be read: ") + std::strerror(errno);
  char byte;
  const bool failed = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file) != 0;
  // A folder opens and only fails when read.
  const int cause = errno;
  std::fclose(file);
  return failed ? std::string("cannot be read: ") + std::strerror(cause) : std::string();
}

// Pushes the node's children so that the first is taken next. Some readers leave an empty
// slot among the children (RAW counts a child it never made); it holds no node.
template <class Pending>
void PushChildren(const aiNode& node, SceneNode* parent, std::vector<Pending>& pending) {
  if (node.mChildren == nullptr) return;
  for (unsigned i = node.mNumChildren; i-- > 0;)
    if (node.mChildren[i] != nullptr) pending.push_back({node.mChildren[i], parent});
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Assimp 5.2's readers leak on some of their error paths (AMF, IRR, LWO, and the zlib
// stream of a compressed file that fails to inflate); those leaks are the library's, so
// the sanitizer build reports only this program's own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libassimp.so\nleak:inflateInit2_\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

std::size_t MapNodeTree(const aiNode& root, const ImportOptions& options, Scene& scene) {
  struct Pending {
    const aiNode* node;
    SceneNode* parent;
  };
  std::vector<Pending> pending;
  // Where the file keeps its objects on the root itself, the root is the one object.
  if (root.mNumMeshes != 0) {
    pending.push_back({&root, nullptr});
  } else {
    PushChildren(root, nullptr, pending);
  }
  int unnamed = 0;
  std::size_t added = 0;
  // Depth first with an explicit stack, in file order, so that no model can exhaust the
  // call stack and unnamed objects are numbered as they stand in the file.
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    const aiNode& from = *next.node;
    const std::string name = HostName(std::string(from.mName.data, from.mName.length));
    SceneNode* node =
        scene.AddNode(name.empty() ? UnnamedObjectName(++unnamed) : name, next.parent);
    ++added;
    // An empty that holds other nodes is how modelling tools make an assembly.
    const std::size_t waiting = pending.size();
    PushChildren(from, node, pending);
    node->SetGroupHead(options.groups && from.mNumMeshes == 0 && pending.size() != waiting);
  }
  return added;
}

bool ReadModel(const std::string& path, const ImportOptions& options, Scene& scene,
               std::string& error, std::vector<std::string>* /*warnings*/) {
  const std::string unreadable = Unreadable(path);
  if (!unreadable.empty()) {
    error = path + ": " + unreadable;
    return false;
  }
  Assimp::Importer importer;
  // The FBX reader's pivot chains and the Collada reader's skeleton stand-in mesh are
  // the library's own helpers, not objects of the file.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  // Only the node tree is wanted: no post-processing of the geometry.
  const aiScene* model = importer.ReadFile(path, 0);
  if (model == nullptr || model->mRootNode == nullptr) {
    error = path + ": cannot be imported: " + importer.GetErrorString();
    return false;
  }
  Scene imported = scene.Successor();
  if (MapNodeTree(*model->mRootNode, options, imported) == 0) {
    error = path + ": cannot be imported: the model holds no objects";
    return false;
  }
  scene = std::move(imported);
  return true;
}

}  // namespace minihost
