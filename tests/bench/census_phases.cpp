// Where the time of `kitroll census FILE` goes: its steps one by one, in this process, as
// the command takes them for one input (load, select everything as the select-by-name
// dialog's All does, count, render, free). For a model, loading is split further into
// Assimp's reading, the mapping, and the reader process's answer written and read back.
// Beside PickedSelection it times one walk over the scene that gives the same selection
// without a set of the nodes taken, and says whether the two agree. Prints the median of
// each step over the runs.
// usage: census_phases FILE [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "census/census_collector.h"
#include "import/model_import.h"
#include "output/census_output.h"
#include "scene/name_list.h"
#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/selection_rules.h"

namespace {

class Steps {
 public:
  // Runs `step` and adds its time under `name`.
  void Time(const std::string& name, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds_.find(name) == seconds_.end()) order_.push_back(name);
    seconds_[name].push_back(seconds);
  }

  void Print() {
    for (const std::string& name : order_) {
      std::vector<double>& runs = seconds_[name];
      std::sort(runs.begin(), runs.end());
      std::printf("  %-44s %9.1f ms\n", name.c_str(), 1000 * runs[runs.size() / 2]);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> seconds_;
};

// What picking every entry of the select-by-name list selects, in one walk: a node that
// the list shows and that is no closed group head, or a closed head with its whole group.
// The nodes below a closed head are not in the list, and no node is in two whole groups
// of listed heads, so nothing comes twice.
std::vector<scene::SceneNode*> WalkSelection(const scene::Scene& scene) {
  std::vector<scene::SceneNode*> out, pending;
  const auto& top = scene.TopLevel();
  for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    scene::SceneNode* node = pending.back();
    pending.pop_back();
    if (node->GroupHead() && !node->GroupOpen()) {
      const std::vector<scene::SceneNode*> group = scene::WholeGroup(node);
      out.insert(out.end(), group.begin(), group.end());
      continue;
    }
    out.push_back(node);
    const auto& children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
  }
  return out;
}

void Fail(const std::string& error) {
  std::fprintf(stderr, "census_phases: %s\n", error.c_str());
  std::exit(1);
}

// The model's own steps, each on its own; leaves the scene as ImportModel gives it.
void LoadModel(const std::string& path, Steps& steps, scene::Scene& scene) {
  const modelimport::ImportOptions options;
  std::string error, text;
  steps.Time("Assimp ReadFile alone", [&] {
    Assimp::Importer importer;
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    if (importer.ReadFile(path, 0) == nullptr) Fail(path + ": " + importer.GetErrorString());
  });
  scene::Scene mapped;
  steps.Time("ReadModel: read and mapped, in-process", [&] {
    if (!modelimport::ReadModel(path, options, mapped, error)) Fail(error);
  });
  steps.Time("SerializeScene: the reader's answer", [&] { text = scene::SerializeScene(mapped); });
  steps.Time("ParseScene: the answer read back", [&] {
    scene::Scene parsed;
    if (!scene::ParseScene(text, path, parsed, error)) Fail(error);
  });
  steps.Time("ImportModel: in a new thread, its reader started", [&] {
    std::thread([&] {
      scene::Scene fresh;
      if (!modelimport::ImportModel(path, options, fresh, error)) Fail(error);
    }).join();
  });
  steps.Time("ImportModel: through a running reader", [&] {
    if (!modelimport::ImportModel(path, options, scene, error)) Fail(error);
  });
}

void Run(const std::string& path, bool sceneFile, Steps& steps) {
  scene::Scene scene;
  std::string error;
  if (sceneFile) {
    steps.Time("LoadSceneFile", [&] {
      if (!scene::LoadSceneFile(path, scene, error)) Fail(error);
    });
  } else {
    LoadModel(path, steps, scene);
  }
  std::vector<scene::NameListEntry> entries;
  std::vector<scene::SceneNode*> picked;
  steps.Time("BuildNameList: the select-by-name list",
             [&] { entries = scene::BuildNameList(scene); });
  steps.Time("PickedSelection: All picked", [&] {
    std::vector<int> every(entries.size());
    for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
    picked = scene::PickedSelection(entries, every);
  });
  std::vector<scene::SceneNode*> walked;
  steps.Time("one walk, the same selection", [&] { walked = WalkSelection(scene); });
  if (walked != picked) Fail("the walk's selection differs from PickedSelection's");
  CensusCollector census;
  steps.Time("CensusCollector::Recount", [&] {
    const std::vector<INode*> selection(picked.begin(), picked.end());
    census.Recount(selection.data(), selection.size());
  });
  std::string bytes;
  steps.Time("RenderCensus (TSV)", [&] { bytes = kitroll::RenderCensus(census.table, {}, {}); });
  steps.Time("freeing the scene", [&] {
    entries = {};
    picked = {};
    scene.Clear();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: census_phases FILE [RUNS]\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
  const bool sceneFile = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
  Steps first, steps;
  // The first run starts the reader process and finds the file uncached; it is shown apart.
  Run(path, sceneFile, first);
  for (int i = 0; i < runs; ++i) Run(path, sceneFile, steps);
  std::printf("census_phases: %s, first run:\n", path.c_str());
  first.Print();
  std::printf("median of %d more runs:\n", runs);
  steps.Print();
  return 0;
}
