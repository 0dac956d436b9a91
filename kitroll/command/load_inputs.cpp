#include "load_inputs.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "scene/scene_file.h"

namespace kitroll {

namespace {

void LoadOne(const Input& input, const minihost::ImportOptions& options, LoadedInput& out) {
  if (input.sceneFile) {
    out.loaded = minihost::LoadSceneFile(input.path, out.scene, out.error);
    return;
  }
  bool unrecognised = false;
  out.loaded = minihost::ImportModel(input.path, options, out.scene, out.error, &out.warnings,
                                     &unrecognised);
  // A file that the user named is refused whatever it holds; a walk only meets it.
  out.notModel = !out.loaded && unrecognised && input.inFolder;
}

}  // namespace

std::vector<LoadedInput> LoadInputs(const std::vector<Input>& inputs,
                                    const minihost::ImportOptions& options, unsigned jobs,
                                    Progress& progress) {
  std::vector<LoadedInput> loaded(inputs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < inputs.size();) {
      LoadOne(inputs[i], options, loaded[i]);
      progress.FileDone(loaded[i].scene.NodeCount());
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), inputs.size());
  std::vector<std::thread> pool;
  // The calling thread is one of the workers.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return loaded;
}

minihost::Scene MergeLoaded(std::vector<LoadedInput>& loaded) {
  minihost::Scene merged;
  bool first = true;
  for (LoadedInput& input : loaded) {
    if (!input.loaded) continue;
    if (first) {
      merged = std::move(input.scene);
      first = false;
    } else {
      merged.Append(std::move(input.scene));
    }
  }
  return merged;
}

}  // namespace kitroll
