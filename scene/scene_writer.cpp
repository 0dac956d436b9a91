#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "byte_text.h"
#include "scene_file.h"

namespace scene {

namespace {

using NodeList = std::vector<std::unique_ptr<SceneNode>>;

// Indentation stops growing 32 levels down, so that the text of a deep scene stays
// proportional to its number of nodes.
std::string Indent(int columns) {
  return std::string(static_cast<std::size_t>(std::min(columns, 128)), ' ');
}

std::string Quoted(const std::string& bytes) {
  return nlohmann::json(BytesToUtf8(bytes)).dump();
}

std::string ChunkLine(const AppDataChunk& c) {
  const std::string data(static_cast<const char*>(c.data), c.length);
  std::string line = "{ \"classId\": [" + std::to_string(c.classID.PartA()) + ", " +
                     std::to_string(c.classID.PartB()) +
                     "], \"superClassId\": " + std::to_string(c.superClassID) +
                     ", \"subId\": " + std::to_string(c.subID) + ", ";
  if (!data.empty() && data.back() == '\0')
    line += "\"text\": " + Quoted(data.substr(0, data.size() - 1));
  else
    line += "\"bytes\": \"" + BytesToHex(data) + "\"";
  return line + " }";
}

// Writes the node's opening brace and every member but its children.
void WriteNodeHead(const SceneNode& node, int indent, std::string& out) {
  const std::string inner = Indent(indent + 2);
  out += Indent(indent) + "{\n" + inner + "\"name\": " + Quoted(node.Name());
  if (node.GroupHead()) out += ",\n" + inner + "\"group\": true";
  if (node.GroupOpen()) out += ",\n" + inner + "\"open\": true";
  if (!node.Chunks().empty()) {
    out += ",\n" + inner + "\"appData\": [";
    const char* separator = "\n";
    for (const OwnedChunk& c : node.Chunks()) {
      out += separator + Indent(indent + 4) + ChunkLine(c.chunk);
      separator = ",\n";
    }
    out += "\n" + inner + "]";
  }
}

}  // namespace

std::string SerializeScene(const Scene& scene) {
  struct Level {
    const NodeList* nodes;
    std::size_t next;
    int indent;
  };
  std::string out = "{\n  \"nodes\": [";
  // Depth first with an explicit stack, so that no scene can exhaust the call stack.
  std::vector<Level> levels{{&scene.TopLevel(), 0, 4}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next < level.nodes->size()) {
      const SceneNode& node = *(*level.nodes)[level.next];
      out += level.next++ == 0 ? "\n" : ",\n";
      WriteNodeHead(node, level.indent, out);
      if (node.Children().empty()) {
        out += "\n" + Indent(level.indent) + "}";
      } else {
        out += ",\n" + Indent(level.indent + 2) + "\"children\": [";
        levels.push_back({&node.Children(), 0, level.indent + 4});
      }
      continue;
    }
    const Level done = level;
    levels.pop_back();
    out += done.nodes->empty() ? "]" : "\n" + Indent(done.indent - 2) + "]";
    // A finished list of children also finishes the node that holds it.
    if (!levels.empty()) out += "\n" + Indent(done.indent - 4) + "}";
  }
  return out + "\n}\n";
}

}  // namespace scene
