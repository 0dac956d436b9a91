#include "scene_sketch.h"

#include <sstream>
#include <stdexcept>

using scene::Scene;
using scene::SceneNode;

namespace testsupport {

namespace {

bool IsMark(char c) {
  return c == '[' || c == ']' || c == '(' || c == ')' || c == ' ';
}

}  // namespace

void Sketch(Scene& scene, const std::string& sketch) {
  std::vector<SceneNode*> parents;
  SceneNode* last = nullptr;
  for (std::size_t i = 0; i < sketch.size();) {
    char c = sketch[i];
    if (c == ' ') {
      ++i;
    } else if (c == '[' || c == '(') {
      if (last == nullptr) throw std::invalid_argument("group without a head: " + sketch);
      last->SetGroupHead(c == '[');
      parents.push_back(last);
      ++i;
    } else if (c == ']' || c == ')') {
      if (parents.empty()) throw std::invalid_argument("unbalanced: " + sketch);
      parents.pop_back();
      ++i;
    } else {
      std::size_t end = i;
      while (end < sketch.size() && !IsMark(sketch[end])) ++end;
      last = scene.AddNode(sketch.substr(i, end - i), parents.empty() ? nullptr : parents.back());
      i = end;
    }
  }
  if (!parents.empty()) throw std::invalid_argument("unclosed: " + sketch);
}

std::vector<INode*> Pick(const Scene& scene, const std::string& names) {
  std::vector<INode*> nodes;
  std::istringstream in(names);
  for (std::string name; in >> name;) {
    SceneNode* node = scene.FindByName(name);
    if (node == nullptr) throw std::invalid_argument("no node " + name);
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<std::string> Rows(const CensusTable& table) {
  std::vector<std::string> rows;
  for (const CensusEntry& e : table) {
    std::ostringstream row;
    row << e.name << ' ' << e.count << ' ' << e.isGroupHead << ' ' << e.group << ' ' << e.depth
        << ' ' << (e.node != nullptr ? e.node->GetName() : "-");
    rows.push_back(row.str());
  }
  return rows;
}

}  // namespace testsupport
