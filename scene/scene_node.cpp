#include "scene_node.h"

#include <algorithm>

namespace scene {

namespace {

// Up to this many chunks a node is scanned; beyond it the node keeps an index.
constexpr std::size_t kScannedChunks = 8;

ChunkKey KeyOf(const AppDataChunk& c) {
  return ChunkKey{c.classID, c.superClassID, c.subID};
}

}  // namespace

std::size_t ChunkKeyHash::operator()(const ChunkKey& k) const {
  std::uint64_t h =
      (std::uint64_t{k.classId.PartA()} << 32 | k.classId.PartB()) * 0x9e3779b97f4a7c15ull;
  h ^= (std::uint64_t{k.superClassId} << 32 | k.subId) * 0xbf58476d1ce4e5b9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

SceneNode::SceneNode(std::string name, NodeHandle handle, SceneNode* parent)
    : name_(std::move(name)), handle_(handle), parent_(parent) {}

INode* SceneNode::GetChildNode(int j) {
  if (j < 0 || j >= NumberOfChildren()) return nullptr;
  return children_[static_cast<std::size_t>(j)].get();
}

std::size_t SceneNode::FindChunk(const ChunkKey& key) const {
  // The count first: a node with few chunks is scanned without touching the index pointer,
  // which may lie on a cache line of its own.
  if (chunks_.size() > kScannedChunks) {
    auto found = chunkIndex_->find(key);
    return found != chunkIndex_->end() ? found->second : chunks_.size();
  }
  for (std::size_t i = 0; i < chunks_.size(); ++i)
    if (KeyOf(chunks_[i].chunk) == key) return i;
  return chunks_.size();
}

AppDataChunk* SceneNode::GetAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) {
  std::size_t at = FindChunk(ChunkKey{cid, sid, sbid});
  return at < chunks_.size() ? &chunks_[at].chunk : nullptr;
}

bool SceneNode::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) {
  const ChunkKey key{cid, sid, sbid};
  std::size_t at = FindChunk(key);
  if (at == chunks_.size()) return false;
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(at));
  if (chunkIndex_) {
    // The chunks after it move up one place.
    chunkIndex_->erase(key);
    for (auto& entry : *chunkIndex_)
      if (entry.second > at) --entry.second;
  }
  return true;
}

void SceneNode::AddAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid, std::uint32_t len,
                                void* data) {
  OwnedChunk added{AppDataChunk{cid, sid, sbid, len, data}, std::unique_ptr<void, ChunkData>(data)};
  const ChunkKey key{cid, sid, sbid};
  std::size_t at = FindChunk(key);
  if (at < chunks_.size()) {
    chunks_[at] = std::move(added);
    return;
  }
  chunks_.push_back(std::move(added));
  if (chunkIndex_) {
    chunkIndex_->emplace(key, at);
  } else if (chunks_.size() > kScannedChunks) {
    chunkIndex_ = std::make_unique<std::unordered_map<ChunkKey, std::size_t, ChunkKeyHash>>();
    for (std::size_t i = 0; i < chunks_.size(); ++i)
      chunkIndex_->emplace(KeyOf(chunks_[i].chunk), i);
  }
}

}  // namespace scene
