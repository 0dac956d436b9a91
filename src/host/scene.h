#pragma once

// The scene-facing half of the host interface: class identities, data chunks and scene
// nodes. It needs no <windows.h>, so the census and the attribute store build and run
// natively against MiniHost's scene model.

#include <cstddef>
#include <cstdint>

#include "hostapi.h"

using SClass_ID = std::uint32_t;

// Handle of a scene node; the host never gives the same handle to two nodes.
using NodeHandle = std::uint32_t;

constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;

class Class_ID {
 public:
  constexpr Class_ID() = default;
  constexpr Class_ID(std::uint32_t a, std::uint32_t b) : a_(a), b_(b) {}
  constexpr std::uint32_t PartA() const { return a_; }
  constexpr std::uint32_t PartB() const { return b_; }
  constexpr bool operator==(const Class_ID& o) const { return a_ == o.a_ && b_ == o.b_; }
  constexpr bool operator!=(const Class_ID& o) const { return !(*this == o); }

 private:
  std::uint32_t a_ = 0;
  std::uint32_t b_ = 0;
};

// One application-data chunk; the node that holds it owns `data`.
struct AppDataChunk {
  Class_ID classID;
  SClass_ID superClassID = 0;
  std::uint32_t subID = 0;
  std::uint32_t length = 0;
  void* data = nullptr;
};

class Animatable {
 public:
  // The chunk with this key, or null.
  virtual AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) = 0;
  // Removes the chunk with this key; false when there was none.
  virtual bool RemoveAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) = 0;
  // Attaches a chunk and takes `data`, which must come from HostMalloc. A chunk with the
  // same key is replaced.
  virtual void AddAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid, std::uint32_t len,
                               void* data) = 0;

 protected:
  ~Animatable() = default;
};

class INode : public Animatable {
 public:
  virtual const char* GetName() = 0;
  virtual int NumberOfChildren() = 0;
  // Child j, 0-based, for j in 0..NumberOfChildren()-1 only: what a host gives for any
  // other j is undefined (MiniHost gives null).
  virtual INode* GetChildNode(int j) = 0;
  virtual bool IsGroupHead() = 0;
  virtual bool IsGroupMember() = 0;
  virtual NodeHandle GetHandle() = 0;

 protected:
  ~INode() = default;
};

// The allocator whose blocks the host frees when a chunk goes away.
HOSTAPI void* HostMalloc(std::size_t size);
HOSTAPI void HostFree(void* block);
