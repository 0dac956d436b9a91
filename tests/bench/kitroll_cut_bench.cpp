// The speed target of `kitroll cut`: cutting 600 parts of one material (panels of 200-1400 x
// 100-1000 x 18 mm, seeded) from 2800 x 2070 sheets, kerf 4, trim 10, within 3 times the
// plain census of the same model, a ratio of two figures of the same run.
// usage: kitroll_cut_bench [--repetitions N]
// Exits 0 when the target holds.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "box_models.h"
#include "fixtures.h"
#include "measure.h"

namespace {

const std::string kKitroll = KIT_KITROLL;
constexpr int kParts = 600;
constexpr double kBound = 3;

// The panels side by side in a row, each a mesh of its own as a modelling program writes
// them, in metres as glTF has them.
std::string PanelsGltf() {
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> length(200, 1400), width(100, 1000);
  box_models::Model model;
  for (int i = 0; i < kParts; ++i) {
    const double l = length(random), w = width(random);
    model.boxes.push_back({"Panel", {l, 18, w}, "oak", false});
    model.nodes.push_back({"Panel" + std::to_string(i + 1), -1, i, {i * 1500.0, 0, 0}});
  }
  return box_models::Gltf(box_models::Scaled(model, 0.001));
}

void Write(const std::string& path, const std::string& bytes) {
  FILE* file = bench::CreateFile(path, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  bench::CloseFile(file, path);
}

void PrintTiming(const char* what, const bench::Timing& timing) {
  if (!timing.failure.empty()) {
    std::printf("   %-12s failed: %s\n", what, timing.failure.c_str());
    return;
  }
  std::printf("   %-12s %8.3f s   peak %7.1f MB\n", what, timing.medianSeconds,
              static_cast<double>(timing.peakKb) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 5;
  CLI::App app("The speed target of kitroll cut", "kitroll_cut_bench");
  app.add_option("--repetitions", repetitions, "timed runs of each command")
      ->check(CLI::PositiveNumber);
  // run-bench hands every benchmark the Google Benchmark options it was given.
  app.allow_extras();
  CLI11_PARSE(app, argc, argv);
  if (access(kKitroll.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "kitroll_cut_bench: %s: not built\n", kKitroll.c_str());
    return 2;
  }
  char work[] = "/tmp/kitroll_cut_bench_XXXXXX";
  if (mkdtemp(work) == nullptr) {
    std::perror("kitroll_cut_bench: work folder");
    return 2;
  }
  const std::string model = std::string(work) + "/panels.gltf";
  const std::string stock = std::string(work) + "/stock.csv";
  Write(model, PanelsGltf());
  Write(stock,
        "material,kind,thickness,length,width,price,kerf,trim,grain,density\n"
        "oak,sheet,18,2800,2070,120,4,10,no,700\n");
  std::printf("kitroll_cut_bench: medians of %d runs each, %s\n", repetitions, kKitroll.c_str());
  std::printf("7. kitroll cut of %d panels against the plain census of the same model\n", kParts);
  const bench::Comparison c = bench::Compare(
      {kKitroll, "cut", model, "--stock", stock, "--format", "json", "-o", "/dev/null"},
      {kKitroll, "census", model, "-o", "/dev/null"}, repetitions);
  PrintTiming("cut", c.command);
  PrintTiming("census", c.floor);
  const bool measured = c.command.failure.empty() && c.floor.failure.empty();
  const bool holds = measured && c.Ratio() <= kBound;
  if (measured) {
    std::printf("   ratio %.2f, target at most %.1f: %s\n", c.Ratio(), kBound,
                holds ? "holds" : "DOES NOT HOLD");
  } else {
    std::printf("   not measured: the target does not hold\n");
  }
  std::remove(model.c_str());
  std::remove(stock.c_str());
  rmdir(work);
  return holds ? 0 : 1;
}
