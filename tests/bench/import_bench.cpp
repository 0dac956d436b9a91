// scene-import's growth with the model's node count: Collada models of rows of chairs
// (an empty holding four legs, each leg a mesh), imported at 10k and at 100k nodes in the
// same run. The target is growth (100k time / 10k time) of at most 12; read_growth is the
// same ratio for the library's reading alone, the floor that the mapping adds to.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "import/model_import.h"
#include "scene/scene_file.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kHead[] = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Y_UP</up_axis></asset>
<library_geometries><geometry id="leg"><mesh>
<source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
<technique_common><accessor source="#pa" count="3" stride="3"><param name="X" type="float"/>
<param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common>
</source>
<vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="scene">
)";
const char kTail[] = R"(</visual_scene></library_visual_scenes>
<scene><instance_visual_scene url="#scene"/></scene></COLLADA>
)";

// Rows of ten chairs, 51 nodes a row; returns the file's path.
std::string WriteChairs(long nodes) {
  const std::string path = "/tmp/kit_import_bench_" + std::to_string(nodes) + ".dae";
  std::FILE* out = std::fopen(path.c_str(), "w");
  std::fputs(kHead, out);
  for (long row = 0; row * 51 < nodes; ++row) {
    std::fprintf(out, "<node name=\"Row%02ld\">\n", row + 1);
    for (long chair = 1; chair <= 10; ++chair) {
      std::fprintf(out, "<node name=\"Chair%02ld\">", row * 10 + chair);
      for (int leg = 1; leg <= 4; ++leg)
        std::fprintf(out, "<node name=\"Leg%02d\"><instance_geometry url=\"#leg\"/></node>", leg);
      std::fputs("</node>\n", out);
    }
    std::fputs("</node>\n", out);
  }
  std::fputs(kTail, out);
  std::fclose(out);
  return path;
}

// What scene-import does with the model, up to the scene file's text.
double ImportSeconds(benchmark::State& state, const std::string& path, std::size_t& nodes) {
  const auto start = Clock::now();
  scene::Scene scene;
  std::string error;
  if (!modelimport::ImportModel(path, {}, scene, error)) state.SkipWithError(error.c_str());
  benchmark::DoNotOptimize(scene::SerializeScene(scene).size());
  nodes = scene.NodeCount();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReadSeconds(const std::string& path) {
  const auto start = Clock::now();
  Assimp::Importer importer;
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  benchmark::DoNotOptimize(importer.ReadFile(path, 0));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ImportGrowth(benchmark::State& state) {
  const std::string small = WriteChairs(10000), large = WriteChairs(100000);
  double importSmall = 0, importLarge = 0, readSmall = 0, readLarge = 0;
  std::size_t smallNodes = 0, largeNodes = 0;
  // Once each before timing, so that both sizes are timed with the file in the cache.
  ImportSeconds(state, small, smallNodes);
  ImportSeconds(state, large, largeNodes);
  for (auto _ : state) {
    importSmall += ImportSeconds(state, small, smallNodes);
    importLarge += ImportSeconds(state, large, largeNodes);
    readSmall += ReadSeconds(small);
    readLarge += ReadSeconds(large);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["nodes_small"] = static_cast<double>(smallNodes);
  state.counters["nodes_large"] = static_cast<double>(largeNodes);
  state.counters["import_small_ms"] = 1000 * importSmall / runs;
  state.counters["import_large_ms"] = 1000 * importLarge / runs;
  state.counters["read_small_ms"] = 1000 * readSmall / runs;
  state.counters["read_large_ms"] = 1000 * readLarge / runs;
  state.counters["growth"] = importLarge / importSmall;
  state.counters["read_growth"] = readLarge / readSmall;
  std::remove(small.c_str());
  std::remove(large.c_str());
}

BENCHMARK(ImportGrowth)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
