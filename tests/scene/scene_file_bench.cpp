// Speed of the scene file on large scenes: parsing and serialising chairs with legs and
// an attribute chunk each, against a bare JSON parse of the same text; and the peak memory
// of opening a large scene file, as a ratio to the file's size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/scene_file.h"

namespace {

using scene::Scene;
using scene::SceneNode;

// `chairs` closed groups, each with four legs and a seat, and an attribute text on the head.
void BuildChairs(Scene& scene, long chairs) {
  for (long i = 0; i < chairs; ++i) {
    SceneNode* chair = scene.AddNode("Chair" + std::to_string(i));
    chair->SetGroupHead(true);
    void* text = HostMalloc(4);
    std::memcpy(text, "oak", 4);
    chair->AddAppDataChunk(Class_ID(0x20241fe9, 0x18884810), UTILITY_CLASS_ID, 1, 4, text);
    for (int leg = 1; leg <= 4; ++leg) scene.AddNode("Leg0" + std::to_string(leg), chair);
    scene.AddNode("Seat", chair);
  }
}

void BM_ParseScene(benchmark::State& state) {
  Scene source;
  BuildChairs(source, state.range(0));
  const std::string text = scene::SerializeScene(source);
  Scene scene;
  std::string error;
  for (auto _ : state) {
    if (!scene::ParseScene(text, "bench.json", scene, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(scene.NodeCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["nodes"] = static_cast<double>(source.NodeCount());
}

void BM_PlainJsonParse(benchmark::State& state) {
  Scene source;
  BuildChairs(source, state.range(0));
  const std::string text = scene::SerializeScene(source);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SerializeScene(benchmark::State& state) {
  Scene source;
  BuildChairs(source, state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    size = scene::SerializeScene(source).size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The largest resident size of this process so far, in bytes.
long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// Run in a process of its own, so that nothing else has raised its peak: opens `path` and
// prints how far opening it raised the peak resident size.
int ReportOpeningPeak(const char* path) {
  const long before = PeakResidentBytes();
  Scene scene;
  std::string error;
  if (!scene::LoadSceneFile(path, scene, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%ld %zu\n", PeakResidentBytes() - before, scene.NodeCount());
  return 0;
}

// Nodes with eight attribute texts each, as a scene annotated throughout is: about 76 MB
// for 100k nodes.
std::string AnnotatedSceneText(long nodes) {
  static const char* const kTexts[] = {"oak, oiled", "matt varnish", "brass",   "M6 x 40",
                                       "workshop B", "second batch", "checked", "2024-05"};
  Scene scene;
  for (long i = 0; i < nodes; ++i) {
    SceneNode* node = scene.AddNode("Part" + std::to_string(i));
    for (std::uint32_t sub = 0; sub < 8; ++sub) {
      const std::size_t size = std::strlen(kTexts[sub]) + 1;
      void* text = HostMalloc(size);
      std::memcpy(text, kTexts[sub], size);
      node->AddAppDataChunk(Class_ID(0x20241fe9, 0x18884810), UTILITY_CLASS_ID, sub + 1,
                            static_cast<std::uint32_t>(size), text);
    }
  }
  return scene::SerializeScene(scene);
}

// Peak memory of opening the file, measured in a child process; the target is below 3x
// the file's size.
void BM_OpenPeakMemory(benchmark::State& state) {
  const std::string path = "/tmp/kit_scene_bench_" + std::to_string(getpid()) + ".json";
  const std::string text = AnnotatedSceneText(state.range(0));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  long peak = 0;
  std::size_t nodes = 0;
  for (auto _ : state) {
    const std::string command =
        "'/proc/" + std::to_string(getpid()) + "/exe' --open-peak '" + path + "'";
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr || std::fscanf(child, "%ld %zu", &peak, &nodes) != 2)
      state.SkipWithError("the measuring process failed");
    if (child != nullptr) pclose(child);
  }
  std::remove(path.c_str());
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(text.size());
  state.counters["nodes"] = static_cast<double>(nodes);
}

}  // namespace

BENCHMARK(BM_ParseScene)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonParse)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeScene)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPeakMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--open-peak") == 0) return ReportOpeningPeak(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
