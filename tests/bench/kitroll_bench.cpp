// The speed targets of `kitroll census`, each a ratio of two figures of the same run:
// 1. the census of the test models, as their folder and as the list of those that import,
//    on as many jobs as cores, against Assimp reading those that import on as many
//    threads (read_models);
// 2. the old path, MiniHost under Wine on one model a call, as many calls at once as the
//    census has jobs, against the census of the list;
// 3. a 1M-node scene file against reading it alone (read_scene), and a 100k-node glTF
//    against Assimp reading it alone; with the peak memory of each;
// 4. the page of the test models (--format html), pictures and all, against their census,
//    and the page's size; the page of a 100k-node glTF against its census, in time and in
//    memory.
// 5. kitroll merge of the test models' census of each file in JSON, back into the same
//    census, against the census that made it, on one job as the merge has.
// 6. the cost of sizes: the census of the test models' folder and of the 100k-node glTF
//    with --columns length,width,thickness against the same census without; and on a
//    closed sphere of a million triangles and on 100k turned copies of a small one, each
//    with length, width, thickness and area, and with volume, in time and in memory.
// usage: kitroll_bench [--repetitions N] [--host-files N] [--jobs N]
// Exits 0 when every target holds. The old path needs the win32 tree's MiniHost and module.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "child_run.h"
#include "fixtures.h"
#include "measure.h"

namespace {

using bench::ChildOptions;
using bench::Comparison;
using bench::RunChild;
using Command = std::vector<std::string>;

const std::string kModels = "/usr/share/assimp/models";
const std::string kReadModels = KIT_BENCH_DIR "/read_models";
const std::string kReadScene = KIT_BENCH_DIR "/read_scene";
const std::string kKitroll = KIT_KITROLL;

struct Settings {
  int repetitions = 5;
  int hostFiles = 0;  // 0: twice the jobs
  int jobs = static_cast<int>(std::thread::hardware_concurrency());
};

Command Join(Command command, const std::vector<std::string>& more) {
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

double Megabytes(long kb) {
  return static_cast<double>(kb) / 1024;
}

void PrintTiming(const char* what, const bench::Timing& timing) {
  if (!timing.failure.empty()) {
    std::printf("   %-20s failed: %s\n", what, timing.failure.c_str());
    return;
  }
  std::printf("   %-20s %8.3f s   peak %7.1f MB, all its processes at once %7.1f MB\n", what,
              timing.medianSeconds, Megabytes(timing.peakKb), Megabytes(timing.treePeakKb));
}

// Prints the verdict; returns whether the target holds.
bool Verdict(double ratio, double bound, bool atMost, bool measured) {
  if (!measured) {
    std::printf("   not measured: the target does not hold\n\n");
    return false;
  }
  const bool holds = atMost ? ratio <= bound : ratio >= bound;
  std::printf("   ratio %.2f, target %s %.1f: %s\n\n", ratio, atMost ? "at most" : "at least",
              bound, holds ? "holds" : "DOES NOT HOLD");
  return holds;
}

bool Report(const char* command, const char* floor, const Comparison& c, double bound) {
  PrintTiming(command, c.command);
  PrintTiming(floor, c.floor);
  return Verdict(c.Ratio(), bound, true, c.command.failure.empty() && c.floor.failure.empty());
}

// The test models that import within the reader's limits (2 GB, 60 s of CPU): read by
// Assimp alone and counted by the census command on its own.
std::vector<std::string> ImportingModels(const std::vector<std::string>& files, int jobs) {
  ChildOptions limited;
  // The reader's 2 GB come on top of its reading thread's stack and its libraries.
  limited.addressSpaceMb = 2048 + 1024 + 512;
  limited.cpuSeconds = 60;
  std::vector<char> imports(files.size(), 0);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t)
    threads.emplace_back([&] {
      for (std::size_t f; (f = next++) < files.size();)
        imports[f] = RunChild({kReadModels, "1", files[f]}, limited).status == 0 &&
                     RunChild({kKitroll, "census", "--jobs", "1", files[f]}, limited).status == 0;
    });
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> importing;
  for (std::size_t f = 0; f < files.size(); ++f)
    if (imports[f]) importing.push_back(files[f]);
  return importing;
}

// The old path on one model: Kitroll.dlu in MiniHost under Wine.
Command HostCensus(const std::string& model) {
  return {kKitroll, "census", "--host", model};
}

bool ModelTargets(const Settings& settings) {
  const std::vector<std::string> files = bench::FilesBelow(kModels);
  const std::vector<std::string> models = ImportingModels(files, settings.jobs);
  const std::string jobs = std::to_string(settings.jobs);
  std::printf(
      "1a. the census of %s (%zu files, of which %zu import), %s jobs, against\n"
      "    reading the files that import\n",
      kModels.c_str(), files.size(), models.size(), jobs.c_str());
  const Command floor = Join({kReadModels, jobs}, models);
  // Exit 4: some files of the folder are not imported.
  bool holds = Report(
      "kitroll census", "Assimp reading",
      bench::Compare({kKitroll, "census", "--jobs", jobs, kModels}, floor, settings.repetitions, 4),
      1.5);
  std::printf("1b. the census of the %zu files that import, given as a list\n", models.size());
  const Comparison census = bench::Compare(Join({kKitroll, "census", "--jobs", jobs}, models),
                                           floor, settings.repetitions);
  holds &= Report("kitroll census", "Assimp reading", census, 1.5);

  // Every k-th model, so that the subset spans the formats as the whole set does.
  const std::size_t wanted =
      static_cast<std::size_t>(settings.hostFiles != 0 ? settings.hostFiles : 2 * settings.jobs);
  std::vector<std::string> subset;
  const std::size_t step = std::max<std::size_t>(1, models.size() / wanted);
  for (std::size_t i = step / 2; i < models.size() && subset.size() < wanted; i += step)
    subset.push_back(models[i]);
  std::printf(
      "2. the old path, kitroll census --host on one model a call, %s calls at once, on %zu\n"
      "   of the %zu models (every %zu-th), scaled by count, against the census of the list\n",
      jobs.c_str(), subset.size(), models.size(), step);
  // Once untimed: the first call makes the Wine prefix and starts its server.
  const bench::ChildResult first = RunChild(HostCensus(subset.at(0)));
  std::string failure =
      first.status == 0 ? "" : "exit " + std::to_string(first.status) + ": " + first.firstError;
  std::vector<bench::ChildResult> runs(subset.size());
  std::atomic<std::size_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> callers;
  for (int t = 0; t < settings.jobs; ++t)
    callers.emplace_back([&] {
      for (std::size_t i; (i = next++) < subset.size();) runs[i] = RunChild(HostCensus(subset[i]));
    });
  for (std::thread& caller : callers) caller.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::size_t i = 0; i < subset.size() && failure.empty(); ++i)
    if (runs[i].status != 0)
      failure = subset[i] + ": exit " + std::to_string(runs[i].status) + ": " + runs[i].firstError;
  const double scaled = seconds * static_cast<double>(models.size()) / subset.size();
  if (failure.empty())
    std::printf("   %-20s %8.3f s   (%.3f s for the %zu calls)\n", "old path, scaled", scaled,
                seconds, subset.size());
  else
    std::printf("   %-20s failed: %s\n", "old path", failure.c_str());
  PrintTiming("kitroll census", census.command);
  holds &= Verdict(scaled / census.command.medianSeconds, 20, false,
                   failure.empty() && census.command.failure.empty());
  return holds;
}

bool LargeTargets(const Settings& settings, const std::string& work) {
  const std::string scene = work + "/workshop.json", model = work + "/workshop.gltf";
  const long sceneNodes = bench::WriteWorkshopScene(scene, 1000000);
  const long modelNodes = bench::WriteWorkshopGltf(model, 100000);
  std::printf("3a. a scene file of %ld nodes\n", sceneNodes);
  bool holds = Report(
      "kitroll census", "reading the scene",
      bench::Compare({kKitroll, "census", scene}, {kReadScene, scene}, settings.repetitions), 2.0);
  std::printf("3b. a glTF model of %ld nodes\n", modelNodes);
  holds &= Report(
      "kitroll census", "Assimp reading",
      bench::Compare({kKitroll, "census", model}, {kReadModels, "1", model}, settings.repetitions),
      1.5);
  std::remove(scene.c_str());
  std::remove(model.c_str());
  return holds;
}

bool PageTargets(const Settings& settings, const std::string& work) {
  const std::string jobs = std::to_string(settings.jobs), page = work + "/models.html",
                    census = work + "/models.txt";
  std::printf("4. the page of %s, pictures and all (--format html), against its census, %s jobs\n",
              kModels.c_str(), jobs.c_str());
  // Both exit 4: the census of the test models' folder says so for the files that it cannot
  // import.
  bool holds = Report(
      "census --format html", "census",
      bench::Compare({kKitroll, "census", "--jobs", jobs, "--format", "html", "-o", page, kModels},
                     {kKitroll, "census", "--jobs", jobs, "-o", census, kModels},
                     settings.repetitions, 4, 4),
      2.0);
  // Small enough to mail: within the smallest common limit on attachments, 10 MB, also as
  // base64 takes it (4 bytes for each 3).
  struct stat size;
  const bool written = stat(page.c_str(), &size) == 0;
  const double megabytes = written ? static_cast<double>(size.st_size) / 1e6 : 0;
  std::printf("   the page: %.2f MB, target at most 7.5 MB: %s\n\n", megabytes,
              written && megabytes <= 7.5 ? "holds" : "DOES NOT HOLD");
  holds = holds && written && megabytes <= 7.5;

  const std::string model = work + "/page.gltf";
  const long nodes = bench::WriteWorkshopGltf(model, 100000);
  std::printf("4b. the page of a glTF model of %ld nodes against its census\n", nodes);
  const Comparison big =
      bench::Compare({kKitroll, "census", "--format", "html", "-o", page, model},
                     {kKitroll, "census", "-o", census, model}, settings.repetitions);
  holds &= Report("census --format html", "census", big, 2.0);
  const double memory = static_cast<double>(big.command.treePeakKb) / big.floor.treePeakKb;
  std::printf("   memory of all its processes at once: ratio %.2f, target at most 1.5: %s\n\n",
              memory, memory <= 1.5 ? "holds" : "DOES NOT HOLD");
  std::remove(model.c_str());
  std::remove(page.c_str());
  std::remove(census.c_str());
  return holds && memory <= 1.5;
}

// The fold of censuses made apart against the map that made them.
bool MergeTargets(const Settings& settings, const std::string& work) {
  const std::string pieces = work + "/models.json";
  const Command census{kKitroll, "census", "--per-file", "--format", "json", kModels};
  const std::string jobs = std::to_string(settings.jobs);
  ChildOptions toFile;
  toFile.stdoutPath = pieces;
  // Exit 4: some files of the folder are not imported, and are not in the census.
  const bench::ChildResult made = RunChild(Join(census, {"--jobs", jobs}), toFile);
  const Command merge{kKitroll, "merge", "--per-file", "--format", "json", pieces};
  std::printf(
      "4. kitroll merge of the census of each file of %s in JSON into the same census,\n"
      "   against the census that made it, on one job as the merge runs\n",
      kModels.c_str());
  bool holds = made.status == 4;
  if (!holds)
    std::printf("   the census failed: exit %d: %s\n", made.status, made.firstError.c_str());
  // The merge says the census's refusals and exits 4 as it does.
  holds &=
      Report("kitroll merge", "kitroll census",
             bench::Compare(merge, Join(census, {"--jobs", "1"}), settings.repetitions, 4, 4), 0.1);
  // A figure, not a target: the census on every core, which the merge cannot share out.
  const Comparison cores =
      bench::Compare(merge, Join(census, {"--jobs", jobs}), settings.repetitions, 4, 4);
  PrintTiming(("kitroll census, " + jobs + " jobs").c_str(), cores.floor);
  std::printf("   ratio %.2f of the census on %s jobs\n\n", cores.Ratio(), jobs.c_str());
  std::remove(pieces.c_str());
  return holds;
}

// The census of a model with sizes against without: length, width, thickness and area
// within 1.3, volume within 1.6, and the memory of all its processes within 1.5.
bool MeshSizeTargets(const Settings& settings, const std::string& model) {
  const Command census = {kKitroll, "census", model};
  bool holds = true;
  for (const auto& [columns, bound] :
       {std::pair<std::string, double>{"length,width,thickness,area", 1.3}, {"volume", 1.6}}) {
    std::printf("   --columns %s\n", columns.c_str());
    const Comparison c =
        bench::Compare(Join(census, {"--columns", columns}), census, settings.repetitions);
    holds &= Report("with sizes", "without", c, bound);
    const double memory = static_cast<double>(c.command.treePeakKb) / c.floor.treePeakKb;
    std::printf("   memory of all its processes at once: ratio %.2f, target at most 1.5: %s\n\n",
                memory, memory <= 1.5 ? "holds" : "DOES NOT HOLD");
    holds &= memory <= 1.5;
  }
  return holds;
}

// Sizes are measured in the model reader only when a column names them; what they cost
// then is the census with them against the same census without.
bool SizeTargets(const Settings& settings, const std::string& work) {
  const std::string model = work + "/sizes.gltf";
  const long modelNodes = bench::WriteWorkshopGltf(model, 100000);
  const Command sizes = {"--columns", "length,width,thickness"};
  const std::string jobs = std::to_string(settings.jobs);
  std::printf("6a. the census of %s, %s jobs, with sizes against without\n", kModels.c_str(),
              jobs.c_str());
  const Command folder = {kKitroll, "census", "--jobs", jobs, kModels};
  // Exit 4: some files of the folder are not imported.
  bool holds = Report("with sizes", "without",
                      bench::Compare(Join(folder, sizes), folder, settings.repetitions, 4, 4), 1.3);
  std::printf("6b. the census of a glTF model of %ld nodes, with sizes against without\n",
              modelNodes);
  const Command census = {kKitroll, "census", model};
  holds &= Report("with sizes", "without",
                  bench::Compare(Join(census, sizes), census, settings.repetitions), 1.3);
  std::remove(model.c_str());
  // A real mesh, where welding and closedness cost what the mesh holds, and many copies of
  // one, where they are worked out once.
  const std::string sphere = work + "/sphere.gltf";
  const long triangles = bench::WriteSphereGltf(sphere, 1000000, 1);
  std::printf("6c. the census of a closed sphere of %ld triangles, with sizes against without\n",
              triangles);
  holds &= MeshSizeTargets(settings, sphere);
  const long small = bench::WriteSphereGltf(sphere, 200, 100000);
  std::printf(
      "6d. the census of 100000 turned copies of a closed sphere of %ld triangles, with sizes\n"
      "    against without\n",
      small);
  holds &= MeshSizeTargets(settings, sphere);
  std::remove(sphere.c_str());
  std::remove((sphere + ".bin").c_str());
  return holds;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  CLI::App app("The speed targets of kitroll census", "kitroll_bench");
  app.add_option("--repetitions", settings.repetitions, "timed runs of each command")
      ->check(CLI::PositiveNumber);
  app.add_option("--host-files", settings.hostFiles,
                 "models that the old path counts (default: twice the jobs)")
      ->check(CLI::PositiveNumber);
  app.add_option("--jobs", settings.jobs, "jobs of the census and threads of its floor")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  char work[] = "/tmp/kitroll_bench_XXXXXX";
  if (mkdtemp(work) == nullptr) {
    std::perror("kitroll_bench: work folder");
    return 2;
  }
  if (access(kKitroll.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "kitroll_bench: %s: not built\n", kKitroll.c_str());
    return 2;
  }
  std::printf("kitroll_bench: %u cores, %d jobs, medians of %d runs each, %s\n\n",
              std::thread::hardware_concurrency(), settings.jobs, settings.repetitions,
              kKitroll.c_str());
  std::fflush(stdout);
  bool holds = LargeTargets(settings, work);
  std::fflush(stdout);
  holds &= ModelTargets(settings);
  std::fflush(stdout);
  holds &= PageTargets(settings, work);
  std::fflush(stdout);
  holds &= MergeTargets(settings, work);
  std::fflush(stdout);
  holds &= SizeTargets(settings, work);
  rmdir(work);
  std::printf("kitroll_bench: %s\n", holds ? "every target holds" : "NOT every target holds");
  return holds ? 0 : 1;
}
