// Speed of the scene file on large scenes: parsing and serialising chairs with legs and
// an attribute chunk each, against a bare JSON parse of the same text.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/scene_file.h"

namespace {

using minihost::Scene;
using minihost::SceneNode;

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
  const std::string text = minihost::SerializeScene(source);
  Scene scene;
  std::string error;
  for (auto _ : state) {
    if (!minihost::ParseScene(text, "bench.json", scene, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(scene.NodeCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["nodes"] = static_cast<double>(source.NodeCount());
}

void BM_PlainJsonParse(benchmark::State& state) {
  Scene source;
  BuildChairs(source, state.range(0));
  const std::string text = minihost::SerializeScene(source);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SerializeScene(benchmark::State& state) {
  Scene source;
  BuildChairs(source, state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    size = minihost::SerializeScene(source).size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_ParseScene)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonParse)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeScene)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
