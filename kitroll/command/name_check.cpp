#include "name_check.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "computed_columns.h"
#include "nearest_names.h"
#include "attrib/attrib_store.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

std::string Quoted(const std::string& host) {
  return "\"" + scene::HostTextToUtf8(host) + "\"";
}

// The attributes of `attribs` that a node of the scene file has a text for: its texts are
// its own, not its models' properties.
void SceneFileNames(const scene::Scene& scene, const AttribTable& attribs,
                    std::vector<std::string>& known) {
  for (const AttribDef& def : attribs) {
    bool has = false;
    scene.ForEach([&](scene::SceneNode& node, int) {
      if (has) return;
      const std::optional<std::string_view> text = ViewAttribText(&node, def.id);
      has = text && !text->empty();
    });
    if (has) known.push_back(def.name);
  }
}

}  // namespace

std::vector<std::string> UnknownNameLines(const AttribTable& attribs, const std::string& nameBy,
                                          const std::vector<Input>& inputs,
                                          const std::vector<LoadedInput>& loaded) {
  std::vector<std::string> known = ComputedColumns();
  bool models = false;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (!loaded[i].loaded) continue;
    if (inputs[i].sceneFile) {
      SceneFileNames(loaded[i].scene, attribs, known);
      continue;
    }
    models = true;
    known.insert(known.end(), loaded[i].propertyNames.begin(), loaded[i].propertyNames.end());
  }
  // A scene file's texts are bound to its attributes by their ids, not by names that could
  // be misspelt.
  if (!models) return {};
  std::vector<std::string> asked;
  for (const AttribDef& def : attribs) asked.push_back(def.name);
  if (!nameBy.empty()) asked.push_back(nameBy);
  std::unordered_set<std::string> folded;
  for (const std::string& name : known) folded.insert(Folded(name));
  std::vector<std::string> lines;
  for (const std::string& name : asked) {
    if (folded.count(Folded(name)) != 0) continue;
    std::vector<std::string> nearest;
    for (const std::string& near : NearestNames(name, known)) nearest.push_back(Quoted(near));
    lines.push_back("no node has a property " + Quoted(name) + DidYouMean(nearest));
  }
  return lines;
}

}  // namespace kitroll
