#include "load_inputs.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

#include "platform/read_file.h"
#include "scene/scene_file.h"

namespace kitroll {

namespace {

// Standard input's copy named as the user named it, "-".
void ShownAsGiven(const Input& input, LoadedInput& out) {
  const auto shown = [&](std::string& text) {
    for (std::size_t at; (at = text.find(input.readFrom)) != std::string::npos;)
      text.replace(at, input.readFrom.size(), input.path);
  };
  shown(out.error);
  for (std::string& warning : out.warnings) shown(warning);
  // Removed as the command ends: no file to keep.
  out.opened.erase(std::remove(out.opened.begin(), out.opened.end(), input.readFrom),
                   out.opened.end());
}

void LoadOne(const Input& input, const modelimport::ImportOptions& options, LoadedInput& out) {
  if (!input.refusal.empty()) {
    out.error = input.path + ": " + input.refusal;
    return;
  }
  const std::string& file = input.readFrom.empty() ? input.path : input.readFrom;
  out.error = platform::NotAFile(file);
  if (!out.error.empty()) return;
  if (input.sceneFile) {
    out.loaded = scene::LoadSceneFile(input.path, out.scene, out.error);
    return;
  }
  bool unrecognised = false;
  out.loaded =
      modelimport::ImportModel(file, options, out.scene, out.error, &out.warnings, &unrecognised,
                               &out.opened, &out.unitAssumed, &out.propertyNames);
  // A file that the user named is refused whatever it holds; a walk only meets it.
  out.notModel = !out.loaded && unrecognised && input.inFolder;
  if (!input.readFrom.empty()) ShownAsGiven(input, out);
}

}  // namespace

std::size_t AvailableMegabytes() {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string key; meminfo >> key;) {
    std::size_t kilobytes = 0;
    if (key == "MemAvailable:" && meminfo >> kilobytes) return kilobytes / 1024;
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

unsigned ReadersThatFit(unsigned jobs, std::size_t megabytes) {
  const std::size_t fit = std::max<std::size_t>(1, megabytes / kReaderMegabytes);
  return static_cast<unsigned>(std::min<std::size_t>(jobs, fit));
}

void LoadInputs(const std::vector<Input>& inputs, const modelimport::ImportOptions& options,
                unsigned jobs, Progress& progress, std::vector<LoadedInput>& loaded,
                const std::function<void(std::size_t)>& done) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < inputs.size();) {
      LoadOne(inputs[i], options, loaded[i]);
      progress.FileDone(loaded[i].scene.NodeCount());
      done(i);
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), inputs.size());
  std::vector<std::thread> pool;
  // The calling thread is one of the workers.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

scene::Scene MergeLoaded(std::vector<LoadedInput>& loaded) {
  scene::Scene merged;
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

const scene::Scene& KeepToTheEnd(scene::Scene scene) {
  // Reachable to the end, so that a leak check counts none of it.
  static auto* kept = new std::vector<std::unique_ptr<scene::Scene>>;
  kept->push_back(std::make_unique<scene::Scene>(std::move(scene)));
  return *kept->back();
}

}  // namespace kitroll
