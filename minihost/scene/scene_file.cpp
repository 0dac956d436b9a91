/*
 * Loads a scene from JSON text in three stages. ParseScene has the text parsed under a depth
 * limit, FormatReader checks the result and fills a tree of NodeSpec and ChunkSpec, and AddNodes
 * moves that tree into a new Scene. The caller's scene is assigned only after all three have
 * succeeded. FormatReader's methods return false at the first fault and share one path string,
 * which PathScope objects lengthen and shorten as the reading goes down and up, so that a message
 * can name the value at fault.
 */
#include "scene_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "byte_text.h"
#include "strict_json.h"

namespace minihost {

namespace {

using json = nlohmann::json;

// Every level of nodes takes two levels of JSON (the node and its "children"), and a
// chunk's class id sits three levels below its node.
constexpr std::size_t kMaxJsonDepth = 2 * kMaxSceneDepth + 4;

// Owns its data until AddNodes releases it to a node, so that the chunks already read are freed
// with the specs when a later value is at fault.
struct ChunkSpec {
  Class_ID classId;
  SClass_ID superClassId = 0;
  std::uint32_t subId = 0;
  std::uint32_t length = 0;
  std::unique_ptr<void, ChunkData> data;
};

// `group` and `open` keep these defaults when the file leaves the members out.
struct NodeSpec {
  std::string name;
  bool group = false;
  bool open = false;
  std::vector<ChunkSpec> chunks;
  std::vector<NodeSpec> children;
};

// Checks a parsed document against the scene format and turns it into node specs,
// stopping at the first fault with the path of the offending value.
class FormatReader {
 public:
  // Keeps a reference to `fault`, which must outlive the reader; it is written only on failure.
  explicit FormatReader(std::string& fault) : fault_(fault) {}

  bool ReadScene(const json& root, std::vector<NodeSpec>& nodes) {
    if (!root.is_object()) return Fail("expected an object with \"nodes\"", "top level");
    if (!OnlyMembers(root, {"nodes"})) return false;
    const PathScope scope(path_, "nodes");
    const auto found = root.find("nodes");
    if (found == root.end()) return Fail("required member is missing");
    if (!found->is_array()) return Fail("expected an array");
    return ReadNodes(*found, 1, nodes);
  }

 private:
  // Appends a step to the path for as long as it lives.
  class PathScope {
   public:
    // The mark is taken before the dot is added, so both dot and member go when the scope ends.
    // The path grows from "nodes" to "nodes[2]" to "nodes[2].name".
    PathScope(std::string& path, const std::string& member) : path_(path), mark_(path.size()) {
      if (!path_.empty()) path_ += '.';
      path_ += member;
    }
    PathScope(std::string& path, std::size_t index) : path_(path), mark_(path.size()) {
      path_ += "[" + std::to_string(index) + "]";
    }
    // Scopes end in the reverse order of their creation, so each finds the path as it left it. In
    // `return Fail(...)` the path is copied into the fault before the scopes cut it back.
    ~PathScope() { path_.resize(mark_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    std::string& path_;
    std::size_t mark_;
  };

  bool ReadNodes(const json& array, int level, std::vector<NodeSpec>& nodes) {
    // Top-level nodes are level 1. An empty "children" array is accepted even on a node at the
    // deepest level, as it adds no node. For the message, "nodes[3].children[0].children" is cut
    // at the first dot after the first ']', which leaves "nodes[3]".
    if (level > kMaxSceneDepth && !array.empty()) {
      // The full path would be thousands of steps long; the top-level node says enough.
      fault_ = path_.substr(0, path_.find('.', path_.find(']'))) + ": nodes nested deeper than " +
               std::to_string(kMaxSceneDepth) + " levels";
      return false;
    }
    nodes.resize(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      const PathScope scope(path_, i);
      if (!ReadNode(array[i], level, nodes[i])) return false;
    }
    return true;
  }

  bool ReadNode(const json& value, int level, NodeSpec& node) {
    if (!value.is_object()) return Fail("expected an object");
    if (!OnlyMembers(value, {"name", "group", "open", "children", "appData"})) return false;
    if (!ReadName(value, node.name)) return false;
    if (!ReadFlag(value, "group", node.group) || !ReadFlag(value, "open", node.open)) return false;
    // Both stay null when the member is absent.
    const json* chunks = nullptr;
    const json* children = nullptr;
    if (!OptionalArray(value, "appData", chunks) || !OptionalArray(value, "children", children))
      return false;
    if (chunks != nullptr) {
      const PathScope scope(path_, "appData");
      node.chunks.resize(chunks->size());
      for (std::size_t i = 0; i < chunks->size(); ++i) {
        const PathScope item(path_, i);
        if (!ReadChunk((*chunks)[i], node.chunks[i])) return false;
        // A repeated key has to be refused here: SceneNode::AddAppDataChunk would replace the
        // earlier chunk without a word, and its data would be lost.
        for (std::size_t k = 0; k < i; ++k)
          if (SameKey(node.chunks[k], node.chunks[i]))
            return Fail("same key as appData[" + std::to_string(k) + "]");
      }
    }
    if (children == nullptr) return true;
    const PathScope scope(path_, "children");
    return ReadNodes(*children, level + 1, node.children);
  }

  bool ReadName(const json& node, std::string& name) {
    const PathScope scope(path_, "name");
    const auto found = node.find("name");
    if (found == node.end()) return Fail("required member is missing");
    if (!ReadText(*found, name)) return false;
    if (name.empty()) return Fail("must not be empty");
    // The host hands names out NUL-terminated; an inner NUL would cut the name short.
    if (name.find('\0') != std::string::npos) return Fail("must not contain U+0000");
    return true;
  }

  bool ReadFlag(const json& node, const char* member, bool& flag) {
    const auto found = node.find(member);
    if (found == node.end()) return true;
    const PathScope scope(path_, member);
    if (!found->is_boolean()) return Fail("expected true or false");
    flag = found->get<bool>();
    return true;
  }

  // `array` is the member, or null when it is absent; false when it is not an array.
  bool OptionalArray(const json& node, const char* member, const json*& array) {
    const auto found = node.find(member);
    if (found == node.end()) return true;
    const PathScope scope(path_, member);
    if (!found->is_array()) return Fail("expected an array");
    // Points into the parsed document, so it is good only while that document lives unchanged.
    array = &*found;
    return true;
  }

  bool ReadChunk(const json& value, ChunkSpec& chunk) {
    if (!value.is_object()) return Fail("expected an object");
    if (!OnlyMembers(value, {"classId", "superClassId", "subId", "text", "bytes"})) return false;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (!ReadClassId(value, a, b)) return false;
    chunk.classId = Class_ID(a, b);
    if (!ReadMemberU32(value, "superClassId", chunk.superClassId) ||
        !ReadMemberU32(value, "subId", chunk.subId))
      return false;

    const bool hasText = value.contains("text");
    const bool hasBytes = value.contains("bytes");
    // Equal flags mean both members or neither; exactly one must give the data.
    if (hasText == hasBytes)
      return Fail(hasText ? "has both \"text\" and \"bytes\"" : "needs \"text\" or \"bytes\"");
    std::string data;
    if (hasText) {
      const PathScope scope(path_, "text");
      if (!ReadText(value["text"], data)) return false;
      // The terminator counts towards the chunk's length: the text "abc" gives 4 bytes. Data from
      // "bytes" gets none, so "6162" gives 2.
      data += '\0';
    } else {
      const PathScope scope(path_, "bytes");
      const json& hex = value["bytes"];
      if (!hex.is_string()) return Fail("expected a string of hex digits");
      // The result is npos for success, the string's size for an odd number of digits, or else the
      // index of the bad character. The size has to be tested first, or an odd count would be
      // reported as a bad character past the end.
      const std::size_t bad = HexToBytes(hex.get_ref<const std::string&>(), data);
      if (bad == hex.get_ref<const std::string&>().size()) return Fail("odd number of hex digits");
      if (bad != std::string::npos)
        return Fail("character at index " + std::to_string(bad) + " is not a hex digit");
    }
    // The length field has 32 bits; without this test the cast below would cut a larger size.
    if (data.size() > UINT32_MAX) return Fail("chunk data longer than 4 GiB");
    chunk.length = static_cast<std::uint32_t>(data.size());
    chunk.data.reset(HostMalloc(data.size()));
    if (!chunk.data) return Fail("out of memory for the chunk data");
    if (!data.empty()) std::memcpy(chunk.data.get(), data.data(), data.size());
    return true;
  }

  bool ReadClassId(const json& chunk, std::uint32_t& a, std::uint32_t& b) {
    const PathScope scope(path_, "classId");
    const auto found = chunk.find("classId");
    if (found == chunk.end()) return Fail("required member is missing");
    if (!found->is_array() || found->size() != 2)
      return Fail("expected an array of two unsigned 32-bit integers");
    for (std::size_t i = 0; i < 2; ++i) {
      const PathScope part(path_, i);
      if (!ReadU32((*found)[i], i == 0 ? a : b)) return false;
    }
    return true;
  }

  // The scope opens before the lookup, so that a missing member is reported under its own name, as
  // in "nodes[0].appData[1].subId: required member is missing".
  bool ReadMemberU32(const json& chunk, const char* member, std::uint32_t& number) {
    const PathScope scope(path_, member);
    const auto found = chunk.find(member);
    if (found == chunk.end()) return Fail("required member is missing");
    return ReadU32(*found, number);
  }

  bool ReadU32(const json& value, std::uint32_t& number) {
    // The type test refuses -1, 1.0 and strings before the value is read; the range test then
    // refuses 4294967296, one more than fits.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX)
      return Fail("expected an unsigned 32-bit integer");
    number = static_cast<std::uint32_t>(value.get<std::uint64_t>());
    return true;
  }

  // A JSON string as host text, one byte per character.
  bool ReadText(const json& value, std::string& bytes) {
    if (!value.is_string()) return Fail("expected a string");
    char32_t codePoint = 0;
    const std::size_t bad = Utf8ToBytes(value.get_ref<const std::string&>(), bytes, codePoint);
    if (bad == std::string::npos) return true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    return Fail("character " + std::string(hex) + " at index " + std::to_string(bad) +
                " is outside U+0000..U+00FF");
  }

  // Without this check a misspelt optional member such as "childern" would be passed over, and the
  // nodes in it would vanish from the scene unnoticed.
  bool OnlyMembers(const json& object, std::initializer_list<const char*> known) {
    for (const auto& member : object.items()) {
      bool isKnown = false;
      for (const char* k : known) isKnown = isKnown || member.key() == k;
      if (isKnown) continue;
      const PathScope scope(path_, member.key());
      return Fail("unknown member");
    }
    return true;
  }

  static bool SameKey(const ChunkSpec& x, const ChunkSpec& y) {
    return x.classId == y.classId && x.superClassId == y.superClassId && x.subId == y.subId;
  }

  // `where` stands in for the path at the top level, where the path is still empty. The result is
  // always false, so that callers can return it directly.
  bool Fail(const std::string& what, const char* where = nullptr) {
    fault_ = (where ? std::string(where) : path_) + ": " + what;
    return false;
  }

  std::string& fault_;
  std::string path_;
};

// Uses up the specs: names are moved out and chunk data released. A node is added before its
// children because they need it as their parent; a null parent is passed for the top level. The
// recursion goes no deeper than ReadNodes allowed.
void AddNodes(std::vector<NodeSpec>& specs, Scene& scene, SceneNode* parent) {
  for (NodeSpec& spec : specs) {
    SceneNode* node = scene.AddNode(std::move(spec.name), parent);
    node->SetGroupHead(spec.group);
    node->SetGroupOpen(spec.open);
    for (ChunkSpec& c : spec.chunks)
      node->AddAppDataChunk(c.classId, c.superClassId, c.subId, c.length, c.data.release());
    AddNodes(spec.children, scene, node);
  }
}

}  // namespace

bool ParseScene(const std::string& text, const std::string& fileNameForMessages, Scene& scene,
                std::string& error) {
  try {
    // The depth limit fits the deepest valid scene exactly. The top object, "nodes" and a level 1
    // node make 3 nested containers, and "appData", the chunk and its "classId" bring that to 6,
    // which is 2 * 1 + 4; each further level adds 2.
    json root;
    JsonFault syntax;
    if (!ParseStrictJson(text, kMaxJsonDepth, root, syntax)) {
      // A position reads "file:3:7: ...", a path "file: nodes[0]: ...".
      error = fileNameForMessages + (syntax.atPosition ? ":" : ": ") + syntax.where + ": " +
              syntax.what;
      return false;
    }
    std::vector<NodeSpec> nodes;
    std::string fault;
    if (!FormatReader(fault).ReadScene(root, nodes)) {
      error = fileNameForMessages + ": " + fault;
      return false;
    }
    // Filled aside, so that running out of memory half-way leaves `scene` as it was.
    Scene loaded = scene.Successor();
    AddNodes(nodes, loaded, nullptr);
    scene = std::move(loaded);
    return true;
  } catch (const std::bad_alloc&) {
    error = fileNameForMessages + ": too large to load (out of memory)";
    return false;
  }
}

}  // namespace minihost
