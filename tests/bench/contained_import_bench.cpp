// What reading through the reader process costs beyond the library's own reading: the
// test models that the library reads without harm, and a glTF model of 100k nodes, each
// through ImportModel and through Assimp alone in this process, in the same run. The
// targets are ratios (contained / read) of at most 1.5; spawn_ms is what starting a
// thread's reader process costs once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "import/model_import.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double ReadSeconds(const std::string& path) {
  const auto start = Clock::now();
  Assimp::Importer importer;
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  benchmark::DoNotOptimize(importer.ReadFile(path, 0));
  return Seconds(start);
}

double ImportSeconds(const std::string& path) {
  const auto start = Clock::now();
  scene::Scene scene;
  std::string error;
  benchmark::DoNotOptimize(modelimport::ImportModel(path, {}, scene, error));
  return Seconds(start);
}

// The test models whose reading ends without a fault of the reader, found through the
// reader process, so that this process may read them too.
std::vector<std::string> HarmlessModels() {
  std::vector<std::string> models;
  for (const auto& entry : fs::recursive_directory_iterator("/usr/share/assimp/models")) {
    if (!entry.is_regular_file()) continue;
    scene::Scene scene;
    std::string error;
    if (modelimport::ImportModel(entry.path().string(), {}, scene, error) ||
        (error.find(": the reader ") == std::string::npos &&
         error.find("nested deeper") == std::string::npos))
      models.push_back(entry.path().string());
  }
  std::sort(models.begin(), models.end());
  return models;
}

void TestModels(benchmark::State& state) {
  const std::vector<std::string> models = HarmlessModels();
  double read = 0, contained = 0;
  for (auto _ : state) {
    for (const std::string& m : models) read += ReadSeconds(m);
    for (const std::string& m : models) contained += ImportSeconds(m);
  }
  // A fresh thread starts its own reader process with its first file.
  double first = 0, second = 0;
  std::thread([&] {
    first = ImportSeconds(models.front());
    second = ImportSeconds(models.front());
  }).join();
  const double runs = static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(models.size());
  state.counters["read_ms"] = 1000 * read / runs;
  state.counters["contained_ms"] = 1000 * contained / runs;
  state.counters["ratio"] = contained / read;
  state.counters["spawn_ms"] = 1000 * (first - second);
}

// Rows of ten chairs of four legs, as glTF nodes.
std::string WriteGltf(long nodes) {
  const std::string path = "/tmp/kit_contained_bench_" + std::to_string(nodes) + ".gltf";
  std::FILE* out = std::fopen(path.c_str(), "w");
  std::string roots;
  long index = 0;
  std::fputs("{\"asset\":{\"version\":\"2.0\"},\"nodes\":[", out);
  for (long row = 0; index < nodes; ++row) {
    const long rowIndex = index++;
    std::string chairs;
    std::string body;
    for (int chair = 0; chair < 10; ++chair) {
      const long chairIndex = index++;
      std::string legs;
      for (int leg = 0; leg < 4; ++leg) legs += (leg ? "," : "") + std::to_string(index + leg);
      body += ",{\"name\":\"Chair" + std::to_string(row * 10 + chair) + "\",\"children\":[" + legs +
              "]}";
      for (int leg = 0; leg < 4; ++leg) body += ",{\"name\":\"Leg0" + std::to_string(leg) + "\"}";
      index += 4;
      chairs += (chair ? "," : "") + std::to_string(chairIndex);
    }
    std::fprintf(out, "%s{\"name\":\"Row%ld\",\"children\":[%s]}%s", row ? "," : "", row,
                 chairs.c_str(), body.c_str());
    roots += (row ? "," : "") + std::to_string(rowIndex);
  }
  std::fprintf(out, "],\"scenes\":[{\"nodes\":[%s]}],\"scene\":0}\n", roots.c_str());
  std::fclose(out);
  return path;
}

void LargeGltf(benchmark::State& state) {
  const std::string path = WriteGltf(100000);
  ImportSeconds(path);  // once before timing, so that both read the file from the cache
  double read = 0, contained = 0;
  for (auto _ : state) {
    read += ReadSeconds(path);
    contained += ImportSeconds(path);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1000 * read / runs;
  state.counters["contained_ms"] = 1000 * contained / runs;
  state.counters["ratio"] = contained / read;
  std::remove(path.c_str());
}

BENCHMARK(TestModels)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(LargeGltf)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
