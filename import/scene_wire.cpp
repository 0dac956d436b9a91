#include "scene_wire.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace modelimport {

namespace {

enum Flags : unsigned char { kGroupHead = 1, kGroupOpen = 2, kAllFlags = 3 };

void PutNumber(std::string& out, std::uint64_t n) {
  for (; n >= 0x80; n >>= 7) out += static_cast<char>(0x80 | (n & 0x7f));
  out += static_cast<char>(n);
}

void PutBytes(std::string& out, const char* bytes, std::size_t size) {
  PutNumber(out, size);
  out.append(bytes, size);
}

class Cursor {
 public:
  explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }

  bool Number(std::uint64_t& n, std::uint64_t most) {
    n = 0;
    for (int shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
      const auto byte = static_cast<unsigned char>(bytes_[at_++]);
      n |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return n <= most;
    }
    return false;
  }
  bool Bytes(const char*& start, std::size_t& size) {
    std::uint64_t n;
    if (!Number(n, bytes_.size() - at_)) return false;
    start = bytes_.data() + at_;
    size = static_cast<std::size_t>(n);
    at_ += size;
    return true;
  }
  bool Flags(unsigned char& flags) {
    if (at_ == bytes_.size()) return false;
    flags = static_cast<unsigned char>(bytes_[at_++]);
    return (flags & ~kAllFlags) == 0;
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

constexpr std::uint64_t kReservedChunks = 64;

bool DecodeChunk(Cursor& in, scene::SceneNode& node) {
  std::uint64_t a, b, superClass, sub;
  const char* data;
  std::size_t size;
  if (!in.Number(a, UINT32_MAX) || !in.Number(b, UINT32_MAX) ||
      !in.Number(superClass, UINT32_MAX) || !in.Number(sub, UINT32_MAX) || !in.Bytes(data, size) ||
      size > UINT32_MAX)
    return false;
  const Class_ID classId(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
  const auto superClassId = static_cast<SClass_ID>(superClass);
  const auto subId = static_cast<std::uint32_t>(sub);
  if (node.GetAppDataChunk(classId, superClassId, subId) != nullptr) return false;
  void* copy = HostMalloc(size);
  if (copy == nullptr) throw std::bad_alloc();
  if (size != 0) std::memcpy(copy, data, size);
  node.AddAppDataChunk(classId, superClassId, subId, static_cast<std::uint32_t>(size), copy);
  return true;
}

}  // namespace

std::string EncodeSceneWire(const scene::Scene& scene) {
  std::string out;
  scene.ForEach([&](scene::SceneNode& node, int depth) {
    PutNumber(out, static_cast<std::uint64_t>(depth));
    out += static_cast<char>((node.GroupHead() ? kGroupHead : 0) |
                             (node.GroupOpen() ? kGroupOpen : 0));
    PutBytes(out, node.Name().data(), node.Name().size());
    PutNumber(out, node.Chunks().size());
    for (const scene::OwnedChunk& c : node.Chunks()) {
      PutNumber(out, c.chunk.classID.PartA());
      PutNumber(out, c.chunk.classID.PartB());
      PutNumber(out, c.chunk.superClassID);
      PutNumber(out, c.chunk.subID);
      PutBytes(out, static_cast<const char*>(c.chunk.data), c.chunk.length);
    }
  });
  return out;
}

bool DecodeSceneWire(const std::string& bytes, scene::Scene& scene) {
  scene::Scene decoded = scene.Successor();
  // The last node of each depth so far: the parents of the next.
  std::vector<scene::SceneNode*> path;
  for (Cursor in(bytes); !in.AtEnd();) {
    std::uint64_t depth, chunks;
    unsigned char flags;
    const char* name;
    std::size_t nameSize;
    if (!in.Number(depth, path.size()) || !in.Flags(flags) || !in.Bytes(name, nameSize) ||
        !in.Number(chunks, bytes.size()))
      return false;
    path.resize(static_cast<std::size_t>(depth));
    scene::SceneNode* node =
        decoded.AddNode(std::string(name, nameSize), path.empty() ? nullptr : path.back());
    node->SetGroupHead((flags & kGroupHead) != 0);
    node->SetGroupOpen((flags & kGroupOpen) != 0);
    // As many as an attribute table gives, not as many as broken bytes may claim.
    if (chunks <= kReservedChunks) node->ReserveChunks(static_cast<std::size_t>(chunks));
    for (std::uint64_t i = 0; i < chunks; ++i)
      if (!DecodeChunk(in, *node)) return false;
    path.push_back(node);
  }
  scene = std::move(decoded);
  return true;
}

}  // namespace modelimport
