// Speed of the kitroll command against its floor, measured in this same run: the census
// of a 1M-node scene file against reading that file alone (target: at most 2x), kitroll
// diff of two JSON censuses of 100,000 rows against the census that wrote one (target: at
// most 2x), and a folder of many small models imported by every core against one (a
// figure). Exits 1 when a target does not hold.
//   kitroll_census_bench [NODES]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "run_kitroll.h"
#include "scene/scene_file.h"

using kitroll_test::ObjModel;
using kitroll_test::RunKitroll;
using kitroll_test::TempFolder;

namespace {

constexpr int kRuns = 3;

// The best of kRuns, in seconds.
double Best(const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// Racks of four shelves between runs of boxes, as a large assembly scene has them.
std::string LargeScene(long nodes) {
  std::string text = "{ \"nodes\": [";
  for (long i = 0; i < nodes;) {
    text += i == 0 ? "\n" : ",\n";
    if (i % 10 == 0) {
      text += "{ \"name\": \"Rack" + std::to_string(i) + "\", \"group\": true, \"children\": [";
      for (int j = 1; j <= 4; ++j)
        text += (j > 1 ? ", " : " ") + std::string("{ \"name\": \"Shelf") + std::to_string(i + j) +
                "\" }";
      text += " ] }";
      i += 5;
    } else {
      text += "{ \"name\": \"Box" + std::to_string(i++) + "\" }";
    }
  }
  return text + "\n] }\n";
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "kitroll_census_bench: %s failed\n", what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const long nodes = argc > 1 ? std::atol(argv[1]) : 1000000;
  TempFolder dir;
  const std::string scene = dir.Write("large.json", LargeScene(nodes));

  // Read in a child of its own, as kitroll reads it in a fresh process: a warm heap
  // here would spare the floor the page faults that the command pays.
  const double read = Best([&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      scene::Scene loaded;
      std::string error;
      _exit(scene::LoadSceneFile(scene, loaded, error) ? 0 : 1);
    }
    int status = 0;
    Check(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0,
          "reading the scene file");
  });
  const double census = Best([&] {
    Check(RunKitroll({"census", scene, "-o", "/dev/null"}).exitCode == 0, "the census");
  });
  const bool holds = census / read <= 2;
  std::printf("%ld-node scene file: read %.3f s, kitroll census %.3f s: %.2fx (target <= 2x: %s)\n",
              nodes, read, census, census / read, holds ? "met" : "MISSED");

  // Rows of their own: names that keep no trailing digits.
  std::string rows = "{ \"nodes\": [";
  for (int i = 0; i < 100000; ++i)
    rows += (i ? ",\n" : "\n") + std::string("{ \"name\": \"Part") + std::to_string(i) + "x\" }";
  const std::string parts = dir.Write("parts.json", rows + "\n] }\n");
  const std::string saved = dir.Path() + "/parts-census.json";
  const double written = Best([&] {
    Check(RunKitroll({"census", parts, "--format", "json", "-o", saved}).exitCode == 0,
          "the census of 100,000 rows");
  });
  const double diffed = Best([&] {
    Check(RunKitroll({"diff", saved, saved, "-o", "/dev/null"}).exitCode == 0, "the diff");
  });
  const bool diffHolds = diffed / written <= 2;
  std::printf(
      "100,000-row JSON census: kitroll census %.3f s, kitroll diff of two %.3f s: %.2fx "
      "(target <= 2x: %s)\n",
      written, diffed, diffed / written, diffHolds ? "met" : "MISSED");

  for (int i = 0; i < 200; ++i)
    dir.Write("models/m" + std::to_string(1000 + i) + ".obj",
              ObjModel({"Box01", "Box02", "Part" + std::to_string(i)}));
  const std::string folder = dir.Path() + "/models";
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const double one = Best([&] {
    Check(RunKitroll({"census", folder, "--jobs", "1", "-o", "/dev/null"}).exitCode == 0,
          "the folder census");
  });
  const double many = Best([&] {
    Check(RunKitroll({"census", folder, "--jobs", std::to_string(cores), "-o", "/dev/null"})
                  .exitCode == 0,
          "the folder census");
  });
  std::printf("200 models: --jobs 1 %.3f s, --jobs %u %.3f s: %.2fx faster (a figure)\n", one,
              cores, many, one / many);
  return holds && diffHolds ? 0 : 1;
}
