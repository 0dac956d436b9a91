#include "fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace bench {

namespace {

// Names numbered per base name through the whole file, as a modelling tool gives them.
class Names {
 public:
  std::string Next(const std::string& base) {
    char number[24];
    std::snprintf(number, sizeof number, "%02ld", ++count_[base]);
    return base + number;
  }

 private:
  std::map<std::string, long> count_;
};

// The scene file's nodes, each written as it is made.
class SceneWriter {
 public:
  explicit SceneWriter(FILE* out) : out_(out) {}

  // A node with `members` (more JSON members, each with a leading comma) and the nodes
  // that `children` writes.
  void Node(const std::string& base, const char* members = "",
            const std::function<void()>& children = nullptr) {
    if (!first_) std::fputs(",\n", out_);
    std::fprintf(out_, "{\"name\":\"%s\"%s", names_.Next(base).c_str(), members);
    ++nodes_;
    if (children) {
      std::fputs(",\"children\":[", out_);
      first_ = true;
      children();
      std::fputc(']', out_);
    }
    std::fputc('}', out_);
    first_ = false;
  }
  void Nodes(const std::string& base, int count) {
    for (int i = 0; i < count; ++i) Node(base);
  }
  long Count() const { return nodes_; }

 private:
  FILE* out_;
  Names names_;
  long nodes_ = 0;
  bool first_ = true;
};

// Kitnote's attribute chunks: its editor's class id, the utility super class, the
// attribute's number as sub id.
#define KIT_ATTRIB(sub, text)                                                                    \
  "{\"classId\":[539238377,411584528],\"superClassId\":4128,\"subId\":" #sub ",\"text\":\"" text \
  "\"}"
const char kCrate[] = ",\"appData\":[" KIT_ATTRIB(1, "pine") "]";
const char kChair[] =
    ",\"group\":true,\"appData\":[" KIT_ATTRIB(1, "oak") "," KIT_ATTRIB(2, "varnished") "]";
#undef KIT_ATTRIB
const char kGroup[] = ",\"group\":true";
const char kOpenGroup[] = ",\"group\":true,\"open\":true";

// 149 nodes.
void WriteBay(SceneWriter& scene) {
  scene.Nodes("Box", 30);
  scene.Nodes("Lamp", 10);
  for (int i = 0; i < 6; ++i) scene.Node("Crate", kCrate);
  scene.Node("Camera", "", [&] { scene.Node("Target"); });
  for (int i = 0; i < 8; ++i)
    scene.Node("Chair", kChair, [&] {
      scene.Nodes("Leg", 4);
      scene.Node("Seat");
    });
  for (int i = 0; i < 2; ++i)
    scene.Node("Table", kGroup, [&] {
      scene.Node("Top");
      scene.Nodes("Leg", 4);
    });
  scene.Node("Shelf", kGroup, [&] {
    scene.Nodes("Board", 4);
    for (int i = 0; i < 2; ++i)
      scene.Node("Bracket", kGroup, [&] {
        scene.Node("Plate");
        scene.Nodes("Screw", 4);
      });
  });
  scene.Node("Bike", kOpenGroup, [&] {
    for (int i = 0; i < 2; ++i)
      scene.Node("Wheel", kGroup, [&] {
        scene.Node("Rim");
        scene.Node("Tyre");
        scene.Nodes("Spoke", 8);
      });
    scene.Node("Frame");
  });
}

// glTF nodes: each refers to its children by index, so they are collected first and
// written as an array at the end.
class GltfWriter {
 public:
  // A part: an instance of the one mesh.
  long Part(const std::string& base) { return Add(base, {}); }
  // An empty holding `children`.
  long Empty(const std::string& base, const std::vector<long>& children) {
    return Add(base, children);
  }
  void Top(long node) { top_.push_back(node); }
  long Count() const { return static_cast<long>(nodes_.size()); }

  void Write(FILE* out) const {
    // One triangle: three positions, 36 bytes in base64.
    std::fputs(
        "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"buffers\":[{\"byteLength\":36,"
        "\"uri\":\"data:application/octet-stream;base64,"
        "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}],"
        "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
        "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
        "\"min\":[0,0,0],\"max\":[1,1,0]}],"
        "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],\n\"nodes\":[",
        out);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const Entry& node = nodes_[i];
      std::fprintf(out, "%s{\"name\":\"%s\"", i == 0 ? "" : ",\n", node.name.c_str());
      if (node.children.empty()) {
        std::fputs(",\"mesh\":0}", out);
        continue;
      }
      std::fputs(",\"children\":[", out);
      for (std::size_t c = 0; c < node.children.size(); ++c)
        std::fprintf(out, "%s%ld", c == 0 ? "" : ",", node.children[c]);
      std::fputs("]}", out);
    }
    std::fputs("],\n\"scenes\":[{\"nodes\":[", out);
    for (std::size_t i = 0; i < top_.size(); ++i)
      std::fprintf(out, "%s%ld", i == 0 ? "" : ",", top_[i]);
    std::fputs("]}]}\n", out);
  }

 private:
  struct Entry {
    std::string name;
    std::vector<long> children;
  };
  long Add(const std::string& base, const std::vector<long>& children) {
    nodes_.push_back({names_.Next(base), children});
    return Count() - 1;
  }

  Names names_;
  std::vector<Entry> nodes_;
  std::vector<long> top_;
};

std::vector<long> Parts(GltfWriter& model, const std::string& base, int count) {
  std::vector<long> parts;
  for (int i = 0; i < count; ++i) parts.push_back(model.Part(base));
  return parts;
}

// 85 nodes.
void WriteGltfBay(GltfWriter& model) {
  for (int i = 0; i < 20; ++i) model.Top(model.Part("Box"));
  for (int i = 0; i < 8; ++i) {
    std::vector<long> parts = Parts(model, "Leg", 4);
    parts.push_back(model.Part("Seat"));
    model.Top(model.Empty("Chair", parts));
  }
  std::vector<long> shelf = Parts(model, "Board", 4);
  for (int i = 0; i < 2; ++i) {
    std::vector<long> bracket = Parts(model, "Screw", 4);
    bracket.push_back(model.Part("Plate"));
    shelf.push_back(model.Empty("Bracket", bracket));
  }
  model.Top(model.Empty("Shelf", shelf));
}

}  // namespace

FILE* CreateFile(const std::string& path, const char* mode) {
  FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(2);
  }
  return file;
}

void CloseFile(FILE* file, const std::string& path) {
  if (std::ferror(file) != 0 || std::fclose(file) != 0) {
    std::fprintf(stderr, "%s: not written\n", path.c_str());
    std::exit(2);
  }
}

long WriteWorkshopScene(const std::string& path, long nodes) {
  FILE* out = CreateFile(path, "w");
  std::fputs("{\"nodes\":[\n", out);
  SceneWriter scene(out);
  while (scene.Count() < nodes) WriteBay(scene);
  std::fputs("]}\n", out);
  CloseFile(out, path);
  return scene.Count();
}

long WriteWorkshopGltf(const std::string& path, long nodes) {
  GltfWriter model;
  while (model.Count() < nodes) WriteGltfBay(model);
  FILE* out = CreateFile(path, "w");
  model.Write(out);
  CloseFile(out, path);
  return model.Count();
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace bench
