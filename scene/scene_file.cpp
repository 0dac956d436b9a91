#include "scene_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <nlohmann/json.hpp>

#include "byte_text.h"
#include "json_fault.h"

namespace scene {

namespace {

using json = nlohmann::json;

// What a value must be, from where it stands in the document.
enum class Expect { Root, NodeList, Node, Name, Flag, ChunkList, Chunk, ClassId, U32, Text, Bytes };

const char* TypeMessage(Expect e) {
  switch (e) {
    case Expect::Root:
      return "expected an object with \"nodes\"";
    case Expect::NodeList:
    case Expect::ChunkList:
      return "expected an array";
    case Expect::Node:
    case Expect::Chunk:
      return "expected an object";
    case Expect::Name:
    case Expect::Text:
      return "expected a string";
    case Expect::Flag:
      return "expected true or false";
    case Expect::ClassId:
      return "expected an array of two unsigned 32-bit integers";
    case Expect::U32:
      return "must be an unsigned 32-bit integer";
    case Expect::Bytes:
      return "expected a string of hex digits";
  }
  return "unexpected value";
}

// The objects and arrays a scene file is made of.
enum class Part { Root, NodeList, Node, ChunkList, Chunk, ClassId };

// The members each kind of object may hold, in the order of their bits in Frame::seen.
const std::vector<std::string> kRootMembers = {"nodes"};
const std::vector<std::string> kNodeMembers = {"name", "group", "open", "children", "appData"};
const std::vector<std::string> kChunkMembers = {"classId", "superClassId", "subId", "text",
                                                "bytes"};
enum NodeMember { kName, kGroup, kOpen, kChildren, kAppData };
enum ChunkMember { kClassId, kSuperClassId, kSubId, kText, kBytes };

bool Has(unsigned seen, int member) {
  return (seen >> member & 1u) != 0;
}

// One open object or array of the document, innermost last.
struct Frame {
  Frame(Part p, int atLevel, SceneNode* forNode) : part(p), level(atLevel), node(forNode) {}

  Part part;
  std::string key;            // an object's member being read
  int member = -1;            // its place in the object's member list
  unsigned seen = 0;          // an object's members read so far, one bit each
  std::size_t count = 0;      // an array's elements begun so far
  int level = 0;              // node lists and nodes: 1 at top level
  SceneNode* node = nullptr;  // a node, or the node whose children or chunks these are
  // A chunk's key and data as they are read.
  std::uint32_t classId[2] = {0, 0};
  std::uint32_t superClassId = 0;
  std::uint32_t subId = 0;
  std::string data;
};

// Reads the document's events straight into a scene, checking the format as it goes,
// so that no copy of the whole document is ever held. Stops at the first fault with a
// message of its own: the path of the offending value, or line:column for broken syntax.
class SceneReader {
 public:
  SceneReader(const std::string& text, Scene& scene) : text_(text), scene_(scene) {}

  const std::string& Fault() const { return fault_; }

  // After a parse that succeeded: false when something follows the document, which only
  // a NUL byte can hide from the parser.
  bool CheckEnd() {
    const void* nul = std::memchr(text_.data(), '\0', text_.size());
    if (nul == nullptr) return true;
    return FailAt(static_cast<std::size_t>(static_cast<const char*>(nul) - text_.data()),
                  "text after the end of the document");
  }

  bool null() { return Begin() && Mismatch(); }
  bool boolean(bool value) {
    if (!Begin()) return false;
    if (Expected() != Expect::Flag) return Mismatch();
    Frame& node = frames_.back();
    if (node.member == kGroup)
      node.node->SetGroupHead(value);
    else
      node.node->SetGroupOpen(value);
    return true;
  }
  bool number_integer(json::number_integer_t) { return Begin() && Mismatch(); }
  bool number_unsigned(json::number_unsigned_t value) {
    if (!Begin()) return false;
    if (Expected() != Expect::U32 || value > UINT32_MAX) return Mismatch();
    const auto number = static_cast<std::uint32_t>(value);
    Frame& top = frames_.back();
    if (top.part == Part::ClassId) {
      top.classId[top.count - 1] = number;
    } else if (top.member == kSuperClassId) {
      top.superClassId = number;
    } else {
      top.subId = number;
    }
    return true;
  }
  bool number_float(json::number_float_t, const json::string_t&) { return Begin() && Mismatch(); }
  bool binary(json::binary_t&) { return Begin() && Mismatch(); }

  bool string(json::string_t& value) {
    if (!Begin()) return false;
    const Expect e = Expected();
    if (e == Expect::Name) return ReadName(value);
    if (e == Expect::Text) {
      Frame& chunk = frames_.back();
      if (!ReadText(value, chunk.data)) return false;
      chunk.data += '\0';
      return true;
    }
    if (e != Expect::Bytes) return Mismatch();
    const std::size_t bad = HexToBytes(value, frames_.back().data);
    if (bad == value.size()) return Fail(Path(), "odd number of hex digits");
    if (bad != std::string::npos)
      return Fail(Path(), "character at index " + std::to_string(bad) + " is not a hex digit");
    return true;
  }

  bool start_object(std::size_t) {
    if (!Begin()) return false;
    const Expect e = Expected();
    if (e == Expect::Root) {
      frames_.emplace_back(Part::Root, 0, nullptr);
      return true;
    }
    if (e == Expect::Chunk) {
      frames_.emplace_back(Part::Chunk, 0, frames_.back().node);
      return true;
    }
    if (e != Expect::Node) return Mismatch();
    const Frame& list = frames_.back();
    if (list.level > kMaxSceneDepth) {
      // The full path would be thousands of steps long; the top-level node says enough.
      return Fail(TopLevelNode(),
                  "nodes nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    }
    SceneNode* node = scene_.AddNode(std::string(), list.node);
    frames_.emplace_back(Part::Node, list.level, node);
    return true;
  }

  bool start_array(std::size_t) {
    if (!Begin()) return false;
    const Expect e = Expected();
    Part part;
    if (e == Expect::NodeList)
      part = Part::NodeList;
    else if (e == Expect::ChunkList)
      part = Part::ChunkList;
    else if (e == Expect::ClassId)
      part = Part::ClassId;
    else
      return Mismatch();
    const Frame& parent = frames_.back();
    frames_.emplace_back(part, parent.level + 1, parent.node);
    return true;
  }

  bool key(json::string_t& name) {
    Frame& top = frames_.back();
    const std::vector<std::string>& members = top.part == Part::Root   ? kRootMembers
                                              : top.part == Part::Node ? kNodeMembers
                                                                       : kChunkMembers;
    top.key = std::move(name);
    top.member = -1;
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i] == top.key) top.member = static_cast<int>(i);
    if (top.member < 0) {
      const std::string within = Path(false);
      return Fail(within.empty() ? top.key : within + "." + top.key, "unknown member");
    }
    if (Has(top.seen, top.member)) return Fail(Path(), "member appears twice");
    top.seen |= 1u << top.member;
    return true;
  }

  bool end_object() {
    Frame& top = frames_.back();
    if (top.part == Part::Root && !Has(top.seen, 0))
      return Fail("nodes", "required member is missing");
    if (top.part == Part::Node && !Has(top.seen, kName))
      return Fail(Path(false) + ".name", "required member is missing");
    if (top.part == Part::Chunk && !AddChunk(top)) return false;
    frames_.pop_back();
    done_ = frames_.empty();
    return true;
  }

  bool end_array() {
    const bool classId = frames_.back().part == Part::ClassId;
    const bool pair = frames_.back().count == 2;
    if (classId) {
      const std::uint32_t a = frames_.back().classId[0];
      const std::uint32_t b = frames_.back().classId[1];
      frames_.pop_back();
      if (!pair) return Mismatch();
      frames_.back().classId[0] = a;
      frames_.back().classId[1] = b;
      return true;
    }
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    // The parser's position is one past the character it stopped at.
    const std::size_t offset = position > 0 ? position - 1 : 0;
    if (done_) return FailAt(offset, "text after the end of the document");
    if (offset < text_.size() && text_[offset] == '\0')
      return FailAt(offset, "NUL byte (U+0000); inside a string it is written \\u0000");
    // A number beyond the range of a double: a value of the wrong kind wherever it stands.
    if (ex.id == 406) return Begin() && Mismatch();
    return FailAt(offset, JsonSyntaxMessage(ex.what()));
  }

 private:
  // What the next value must be.
  Expect Expected() const {
    if (frames_.empty()) return Expect::Root;
    const Frame& top = frames_.back();
    switch (top.part) {
      case Part::Root:
        return Expect::NodeList;
      case Part::NodeList:
        return Expect::Node;
      case Part::ChunkList:
        return Expect::Chunk;
      case Part::ClassId:
        return Expect::U32;
      case Part::Node:
        return top.member == kName                           ? Expect::Name
               : top.member == kGroup || top.member == kOpen ? Expect::Flag
               : top.member == kChildren                     ? Expect::NodeList
                                                             : Expect::ChunkList;
      case Part::Chunk:
        return top.member == kClassId ? Expect::ClassId
               : top.member == kText  ? Expect::Text
               : top.member == kBytes ? Expect::Bytes
                                      : Expect::U32;
    }
    return Expect::Root;
  }

  // Every value begins here: an array counts it, and a class id takes no more than two.
  bool Begin() {
    if (frames_.empty() || frames_.back().part == Part::Root) return true;
    Frame& top = frames_.back();
    if (top.part == Part::NodeList || top.part == Part::ChunkList || top.part == Part::ClassId)
      ++top.count;
    if (top.part == Part::ClassId && top.count > 2) {
      frames_.pop_back();
      return Mismatch();
    }
    return true;
  }

  // A value of the wrong kind for where it stands.
  bool Mismatch() {
    const Expect e = Expected();
    return Fail(frames_.empty() ? "top level" : Path(), TypeMessage(e));
  }

  bool ReadName(const std::string& value) {
    std::string name;
    if (!ReadText(value, name)) return false;
    if (name.empty()) return Fail(Path(), "must not be empty");
    // The host hands names out NUL-terminated; an inner NUL would cut the name short.
    if (name.find('\0') != std::string::npos) return Fail(Path(), "must not contain U+0000");
    frames_.back().node->SetName(std::move(name));
    return true;
  }

  // A JSON string as host text, one byte per character.
  bool ReadText(const std::string& value, std::string& bytes) {
    char32_t codePoint = 0;
    const std::size_t bad = Utf8ToBytes(value, bytes, codePoint);
    if (bad == std::string::npos) return true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    return Fail(Path(), "character " + std::string(hex) + " at index " + std::to_string(bad) +
                            " is outside U+0000..U+00FF");
  }

  bool AddChunk(Frame& chunk) {
    const std::string where = Path(false);
    for (int member : {kClassId, kSuperClassId, kSubId})
      if (!Has(chunk.seen, member))
        return Fail(where + "." + kChunkMembers[static_cast<std::size_t>(member)],
                    "required member is missing");
    const bool hasText = Has(chunk.seen, kText);
    if (hasText == Has(chunk.seen, kBytes))
      return Fail(where,
                  hasText ? "has both \"text\" and \"bytes\"" : "needs \"text\" or \"bytes\"");
    const Class_ID classId(chunk.classId[0], chunk.classId[1]);
    SceneNode& node = *chunk.node;
    if (AppDataChunk* same = node.GetAppDataChunk(classId, chunk.superClassId, chunk.subId)) {
      std::size_t k = 0;
      while (&node.Chunks()[k].chunk != same) ++k;
      return Fail(where, "same key as appData[" + std::to_string(k) + "]");
    }
    if (chunk.data.size() > UINT32_MAX) return Fail(where, "chunk data longer than 4 GiB");
    void* data = HostMalloc(chunk.data.size());
    if (data == nullptr) return Fail(where, "out of memory for the chunk data");
    if (!chunk.data.empty()) std::memcpy(data, chunk.data.data(), chunk.data.size());
    node.AddAppDataChunk(classId, chunk.superClassId, chunk.subId,
                         static_cast<std::uint32_t>(chunk.data.size()), data);
    return true;
  }

  // The path of the value being read, such as nodes[2].children[0].name; without the
  // innermost object's member when `withMember` is false.
  std::string Path(bool withMember = true) const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (f.part == Part::NodeList || f.part == Part::ChunkList || f.part == Part::ClassId) {
        path += "[" + std::to_string(f.count - 1) + "]";
      } else if (f.member >= 0 && (withMember || i + 1 < frames_.size())) {
        if (!path.empty()) path += '.';
        path += f.key;
      }
    }
    return path;
  }

  // The path of the top-level node being read, such as nodes[2].
  std::string TopLevelNode() const { return "nodes[" + std::to_string(frames_[1].count - 1) + "]"; }

  bool Fail(const std::string& where, const std::string& what) {
    fault_ = ": " + where + ": " + what;
    return false;
  }

  // A fault at the character at `offset`, as line:column.
  bool FailAt(std::size_t offset, const std::string& what) {
    fault_ = ":" + JsonFaultAt(text_, offset, what);
    return false;
  }

  const std::string& text_;
  Scene& scene_;
  std::vector<Frame> frames_;
  bool done_ = false;
  std::string fault_;
};

}  // namespace

bool ParseScene(const std::string& text, const std::string& fileNameForMessages, Scene& scene,
                std::string& error) {
  try {
    // Filled aside, so that a fault or running out of memory half-way leaves `scene` as
    // it was.
    Scene loaded = scene.Successor();
    SceneReader reader(text, loaded);
    if (!json::sax_parse(text, &reader, json::input_format_t::json, true) || !reader.CheckEnd()) {
      error = fileNameForMessages + reader.Fault();
      return false;
    }
    scene = std::move(loaded);
    return true;
  } catch (const std::bad_alloc&) {
    error = fileNameForMessages + ": too large to load (out of memory)";
    return false;
  }
}

}  // namespace scene
