#include "model_import.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "assimp_text.h"
#include "node_names.h"
#include "node_properties.h"
#include "node_shapes.h"
#include "opened_files.h"
#include "platform/file_error.h"
#include "scene/host_text.h"

namespace modelimport {

namespace {

// Empty when the file can be opened and read, else why not, in the words that the scene
// file's reading uses.
std::string Unreadable(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return platform::FileError(path, errno);
  char byte;
  const bool failed = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file) != 0;
  // A folder opens and only fails when read.
  const int cause = errno;
  std::fclose(file);
  return failed ? platform::FileError(path, cause) : std::string();
}

bool EndsWithExtension(const std::string& path, const std::string& extension) {
  if (path.size() <= extension.size() || path[path.size() - extension.size() - 1] != '.')
    return false;
  for (std::size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - extension.size() + i])) !=
        std::tolower(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

// Whether the file's name ends in an extension of one format alone: every reader that
// claims it claims the same extensions (glTF's two versions both take .gltf and .glb).
// Such a file is that format's, whatever it holds; an extension that several formats share
// (.xml: Collada, Irrlicht's meshes and scenes) is other files' too.
bool OneFormatsExtension(const Assimp::Importer& importer, const std::string& path) {
  const std::set<std::string>* claim = nullptr;
  std::vector<std::set<std::string>> lists(importer.GetImporterCount());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // The library's own list is not const, though it only reads.
    Assimp::BaseImporter* reader = importer.GetImporter(i);
    if (reader == nullptr) continue;
    reader->GetExtensionList(lists[i]);
    const bool claims = std::any_of(lists[i].begin(), lists[i].end(), [&](const std::string& e) {
      return EndsWithExtension(path, e);
    });
    if (!claims) continue;
    if (claim != nullptr && *claim != lists[i]) return false;
    claim = &lists[i];
  }
  return claim != nullptr;
}

// Whether the file is a model of a format that the library reads, though maybe a broken
// one: its extension is one format's, or one of the readers knows it by its content (its
// own check of the file's first bytes, which the library skips when the file's extension
// names one reader alone).
bool Recognised(const Assimp::Importer& importer, const std::string& path) {
  if (OneFormatsExtension(importer, path)) return true;
  for (std::size_t i = 0; i < importer.GetImporterCount(); ++i) {
    const Assimp::BaseImporter* reader = importer.GetImporter(i);
    if (reader != nullptr && reader->CanRead(path, importer.GetIOHandler(), true)) return true;
  }
  return false;
}

// The library's reason for refusing a file, or ours where it gives none: some readers
// (OpenGEX, 3MF) give up on a broken file without a word.
std::string LibraryReason(const char* reason) {
  const std::string_view text = reason != nullptr ? reason : "";
  if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) return std::string(text);
  return "the format's reader read no scene from it and gave no reason (the file may be "
         "broken or cut short)";
}

// Pushes the node's children so that the first is taken next. Some readers leave an empty
// slot among the children (RAW counts a child it never made); it holds no node.
template <class Pending>
void PushChildren(const aiNode& node, scene::SceneNode* parent, std::vector<Pending>& pending) {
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

namespace {

// The ASE reader puts an unnamed node of its own between its root and the file's nodes.
bool AseHelper(const aiNode& root, unsigned child) {
  return child == 0 && Text(root.mName) == "<ASERoot>" && root.mChildren[0]->mName.length == 0;
}

}  // namespace

std::size_t MapNodeTree(const aiNode& root, const NodeNames& names, const ImportOptions& options,
                        scene::Scene& scene, NodePropertyTexts* texts, NodeShapes* shapes) {
  struct Pending {
    const aiNode* node;
    scene::SceneNode* parent;
  };
  std::vector<Pending> pending;
  // The root is the one top-level node where it holds the file's objects itself or is the
  // file's one top-level node; else its reader made it up to hold them.
  if (root.mNumMeshes != 0 || RootIsFileNode(root)) {
    pending.push_back({&root, nullptr});
  } else if (root.mChildren != nullptr) {
    for (unsigned i = root.mNumChildren; i-- > 0;) {
      if (root.mChildren[i] == nullptr) continue;
      if (AseHelper(root, i)) {
        PushChildren(*root.mChildren[i], nullptr, pending);
      } else {
        pending.push_back({root.mChildren[i], nullptr});
      }
    }
  }
  int unnamed = 0;
  std::size_t added = 0;
  // Depth first with an explicit stack, in file order, so that no model can exhaust the
  // call stack and unnamed objects are numbered as they stand in the file.
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    const aiNode* layer = next.node;
    while (LightWavePivot(*layer)) layer = layer->mChildren[0];
    const aiNode& from = *layer;
    const std::string name = scene::HostName(names.Name(from));
    scene::SceneNode* node =
        scene.AddNode(name.empty() ? scene::UnnamedObjectName(unnamed + 1) : name, next.parent);
    ++added;
    if (texts != nullptr) texts->Fill(from, *node);
    // A node named by a property takes no number of the unnamed ones.
    if (texts != nullptr && texts->NamedBy()) {
      node->SetName(*texts->NamedBy());
    } else if (name.empty()) {
      ++unnamed;
    }
    if (shapes != nullptr) shapes->Fill(from, *node);
    // An empty that holds other nodes is how modelling tools make an assembly.
    const std::size_t waiting = pending.size();
    PushChildren(from, node, pending);
    node->SetGroupHead(options.groups && from.mNumMeshes == 0 && pending.size() != waiting);
  }
  return added;
}

std::vector<std::string> CutNameWarnings(const aiNode& root, const std::string& path) {
  constexpr std::size_t kLimit = MAXLEN - 1;
  constexpr std::size_t kShown = 3;
  constexpr std::size_t kQuoted = 40;
  std::vector<std::string> lines;
  std::size_t cut = 0;
  std::vector<const aiNode*> pending{&root};
  while (!pending.empty()) {
    const aiNode& node = *pending.back();
    pending.pop_back();
    // The first child is taken next, so that the lines follow the file.
    for (unsigned i = node.mChildren == nullptr ? 0 : node.mNumChildren; i-- > 0;)
      if (node.mChildren[i] != nullptr) pending.push_back(node.mChildren[i]);
    // A root that the reader made up has no name of the file.
    if (&node == &root && root.mNumMeshes == 0 && !RootIsFileNode(root)) continue;
    const std::string name = ReaderNodeName(node);
    if (name.size() != kLimit || ++cut > kShown) continue;
    // Quoted up to a character's start, so that the line stays UTF-8 and on one line.
    std::size_t end = kQuoted;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    lines.push_back(path + ": a node name was cut at 1023 bytes by the model reader: \"" +
                    scene::HostTextToUtf8(scene::HostName(name.substr(0, end))) + "...\"");
  }
  if (cut > kShown)
    lines.push_back(path + ": " + std::to_string(cut - kShown) +
                    " more node names were cut at 1023 bytes by the model reader");
  return lines;
}

bool ReadModel(const std::string& path, const ImportOptions& options, scene::Scene& scene,
               std::string& error, std::vector<std::string>* warnings, bool* unrecognised,
               const OpenedFile& opened, bool* unitAssumed,
               std::vector<std::string>* propertyNames) {
  if (unrecognised != nullptr) *unrecognised = false;
  if (unitAssumed != nullptr) *unitAssumed = false;
  if (propertyNames != nullptr) propertyNames->clear();
  const std::string unreadable = Unreadable(path);
  if (!unreadable.empty()) {
    error = path + ": " + unreadable;
    return false;
  }
  Assimp::Importer importer;
  // The importer owns it.
  importer.SetIOHandler(new OpenedFilesIO(opened));
  // The FBX reader's pivot chains and the Collada reader's skeleton stand-in mesh are
  // the library's own helpers, not objects of the file.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  // Collada nodes by the names the user gave them; their ids stay at hand as metadata.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
  // Only the node tree is wanted: no post-processing of the geometry.
  const aiScene* model = importer.ReadFile(path, 0);
  if (model == nullptr || model->mRootNode == nullptr) {
    error = path + ": cannot be imported: " + LibraryReason(importer.GetErrorString());
    if (unrecognised != nullptr) *unrecognised = !Recognised(importer, path);
    return false;
  }
  scene::Scene imported = scene.Successor();
  NodePropertyTexts texts(*model, options, path);
  NodeShapes shapes(*model);
  if (MapNodeTree(*model->mRootNode, NodeNames(*model), options, imported,
                  texts.Wanted() ? &texts : nullptr, options.shapes ? &shapes : nullptr) == 0) {
    error = path + ": cannot be imported: the model holds no objects";
    if (unrecognised != nullptr) *unrecognised = !Recognised(importer, path);
    return false;
  }
  if (warnings != nullptr) {
    const std::vector<std::string> cut = CutNameWarnings(*model->mRootNode, path);
    warnings->insert(warnings->end(), cut.begin(), cut.end());
    const std::vector<std::string> cutTexts = texts.Warnings();
    warnings->insert(warnings->end(), cutTexts.begin(), cutTexts.end());
  }
  if (unitAssumed != nullptr) *unitAssumed = texts.UnitAssumed();
  if (propertyNames != nullptr) *propertyNames = texts.PropertyNames();
  scene = std::move(imported);
  return true;
}

}  // namespace modelimport
