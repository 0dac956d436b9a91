/*
 * Implements a scene node that owns its children and its application data chunks. A chunk is found
 * by its class id, superclass id and sub-id together, and adding keeps each such key unique within
 * the node.
 */
#include "scene_node.h"

#include <algorithm>

namespace minihost {

namespace {

bool SameKey(const AppDataChunk& c, Class_ID cid, SClass_ID sid, std::uint32_t sbid) {
  return c.classID == cid && c.superClassID == sid && c.subID == sbid;
}

}  // namespace

SceneNode::SceneNode(std::string name, NodeHandle handle, SceneNode* parent)
    : name_(std::move(name)), handle_(handle), parent_(parent) {}

// The node keeps ownership of the child; an index out of range gives null.
INode* SceneNode::GetChildNode(int j) {
  if (j < 0 || j >= NumberOfChildren()) return nullptr;
  return children_[static_cast<std::size_t>(j)].get();
}

AppDataChunk* SceneNode::GetAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) {
  for (auto& c : chunks_)
    if (SameKey(c.chunk, cid, sid, sbid)) return &c.chunk;
  return nullptr;
}

bool SceneNode::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) {
  auto it = std::find_if(chunks_.begin(), chunks_.end(),
                         [&](const OwnedChunk& c) { return SameKey(c.chunk, cid, sid, sbid); });
  if (it == chunks_.end()) return false;
  chunks_.erase(it);
  return true;
}

void SceneNode::AddAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid, std::uint32_t len,
                                void* data) {
  // Takes ownership of `data` first, so that it is freed if the list cannot grow.
  OwnedChunk added{AppDataChunk{cid, sid, sbid, len, data}, std::unique_ptr<void, ChunkData>(data)};
  for (auto& c : chunks_) {
    if (SameKey(c.chunk, cid, sid, sbid)) {
      // Frees the old data, so a data pointer read from this chunk earlier is no longer valid.
      c = std::move(added);
      return;
    }
  }
  chunks_.push_back(std::move(added));
}

}  // namespace minihost
