#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/scene.h"

namespace scene {

// A chunk's data block, freed with HostFree.
struct ChunkData {
  void operator()(void* block) const { HostFree(block); }
};

struct OwnedChunk {
  AppDataChunk chunk;
  std::unique_ptr<void, ChunkData> owner;
};

// What a chunk is found by.
struct ChunkKey {
  Class_ID classId;
  SClass_ID superClassId;
  std::uint32_t subId;
  bool operator==(const ChunkKey& o) const {
    return classId == o.classId && superClassId == o.superClassId && subId == o.subId;
  }
};

struct ChunkKeyHash {
  std::size_t operator()(const ChunkKey& k) const;
};

// A scene node as the module sees it through INode. A node is a group member exactly
// when its parent is a group head; children of an ordinary node are only linked to it.
class SceneNode final : public INode {
 public:
  SceneNode(std::string name, NodeHandle handle, SceneNode* parent);
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;
  ~SceneNode() = default;

  const char* GetName() override { return name_.c_str(); }
  int NumberOfChildren() override { return static_cast<int>(children_.size()); }
  INode* GetChildNode(int j) override;
  bool IsGroupHead() override { return groupHead_; }
  bool IsGroupMember() override { return parent_ != nullptr && parent_->groupHead_; }
  NodeHandle GetHandle() override { return handle_; }

  AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) override;
  bool RemoveAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) override;
  void AddAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid, std::uint32_t len,
                       void* data) override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  NodeHandle Handle() const { return handle_; }
  SceneNode* Parent() const { return parent_; }
  bool GroupHead() const { return groupHead_; }
  void SetGroupHead(bool head) { groupHead_ = head; }
  // An open group lets its members be picked alone.
  bool GroupOpen() const { return groupOpen_; }
  void SetGroupOpen(bool open) { groupOpen_ = open; }
  bool GroupMember() const { return parent_ != nullptr && parent_->groupHead_; }

  const std::vector<std::unique_ptr<SceneNode>>& Children() const { return children_; }
  // In the order they were added; a replaced chunk keeps its place.
  const std::vector<OwnedChunk>& Chunks() const { return chunks_; }
  // Room for `count` chunks in all, for one who is about to add them.
  void ReserveChunks(std::size_t count) { chunks_.reserve(count); }

 private:
  friend class Scene;

  std::string name_;
  NodeHandle handle_;
  SceneNode* parent_;
  bool groupHead_ = false;
  bool groupOpen_ = false;
  std::vector<std::unique_ptr<SceneNode>> children_;
  // The position of the chunk with this key, or chunks_.size().
  std::size_t FindChunk(const ChunkKey& key) const;

  std::vector<OwnedChunk> chunks_;
  // Position of each chunk by key, kept once a node holds more chunks than a short scan
  // covers, so that a look-up costs the same however many chunks the node has.
  std::unique_ptr<std::unordered_map<ChunkKey, std::size_t, ChunkKeyHash>> chunkIndex_;
};

}  // namespace scene
