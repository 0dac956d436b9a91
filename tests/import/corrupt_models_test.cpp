// Corrupted copies of Debian's test models through scene-import: each copy is cut in half
// or has one bit in 500 flipped, with a fixed seed. Every one must end in a scene that
// loads (exit 0) or in a one-line refusal naming the file (exit 4); never another exit
// code, a signal or a hang, whatever the library's reader does with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scene/scene_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kCopies = 400;
constexpr unsigned kSeed = 20261225;
// Small limits keep a hanging or swelling reader's cost to the run low.
constexpr int kTimeLimit = 3;
constexpr int kMemoryLimit = 512;
// Beyond the reader's time limit, scene-import itself hangs.
constexpr auto kGrace = std::chrono::seconds(kTimeLimit + 20);

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The models among the test files: images, shaders, buffers and notes are only what
// models refer to.
std::vector<fs::path> Models() {
  const std::set<std::string> skipped = {".png", ".jpg", ".jpeg", ".bmp",  ".tga",
                                         ".dds", ".txt", ".bin",  ".mtl",  ".glsl",
                                         ".md",  ".pk3", ".xml",  ".skin", ".shader"};
  std::vector<fs::path> models;
  for (const auto& entry : fs::recursive_directory_iterator(KIT_TESTMODELS_DIR)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && entry.file_size() > 0 && skipped.count(ext) == 0)
      models.push_back(entry.path());
  }
  std::sort(models.begin(), models.end());
  return models;
}

struct Copy {
  fs::path path;
  std::string how;  // which model and what was done to it, for the failure's message
};

// Each copy keeps its model's file name, which tells the library its format.
std::vector<Copy> Corrupt(const fs::path& dir) {
  const std::vector<fs::path> models = Models();
  std::mt19937 random(kSeed);
  std::vector<Copy> copies;
  for (int i = 0; i < kCopies; ++i) {
    const fs::path& model = models[random() % models.size()];
    std::string bytes = ReadAll(model);
    std::string how = model.string();
    if (i % 2 == 0) {
      bytes.resize(bytes.size() / 2);
      how += " cut in half";
    } else {
      for (std::size_t at = random() % 500; at < bytes.size(); at += 1 + random() % 999)
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
      how +=
          " with bits flipped (seed " + std::to_string(kSeed) + ", copy " + std::to_string(i) + ")";
    }
    const fs::path folder = dir / std::to_string(i);
    fs::create_directories(folder);
    Copy copy{folder / model.filename(), how};
    std::ofstream(copy.path, std::ios::binary) << bytes;
    copies.push_back(copy);
  }
  return copies;
}

struct Outcome {
  bool hung = false;
  int status = 0;
  std::string err;
};

Outcome RunSceneImport(const Copy& copy, const fs::path& out) {
  const fs::path errFile = out.string() + ".err";
  const std::vector<std::string> args = {KIT_SCENE_IMPORT,
                                         copy.path.string(),
                                         "-o",
                                         out.string(),
                                         "--time-limit",
                                         std::to_string(kTimeLimit),
                                         "--memory-limit",
                                         std::to_string(kMemoryLimit)};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  Outcome outcome;
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    outcome.status = -1;
    return outcome;
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto deadline = std::chrono::steady_clock::now() + kGrace;
  while (waitpid(pid, &outcome.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      outcome.hung = true;
      kill(pid, SIGKILL);
      waitpid(pid, &outcome.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.err = ReadAll(errFile);
  return outcome;
}

// Empty when the outcome is one that scene-import documents, else what is wrong.
std::string Judge(const Copy& copy, const fs::path& out, const Outcome& o) {
  if (o.hung) return "did not end";
  if (!WIFEXITED(o.status)) return "ended by signal " + std::to_string(WTERMSIG(o.status));
  const int code = WEXITSTATUS(o.status);
  if (code == 0) {
    scene::Scene scene;
    std::string error;
    if (!scene::LoadSceneFile(out.string(), scene, error)) return "wrote a bad scene: " + error;
    return o.err.empty() ? "" : "said something on success: " + o.err;
  }
  if (code != 4) return "exit code " + std::to_string(code) + ": " + o.err;
  const std::string start = "scene-import: " + copy.path.string() + ": ";
  if (o.err.compare(0, start.size(), start) != 0 || o.err.find('\n') != o.err.size() - 1)
    return "the refusal is not one line naming the file: " + o.err;
  if (fs::exists(out)) return "refused but wrote a scene";
  return "";
}

TEST(CorruptModels, EachEndsInASceneOrAOneLineRefusal) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("corrupt_models_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::vector<Copy> copies = Corrupt(dir);
  std::atomic<std::size_t> next{0};
  std::atomic<int> imported{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;
  auto work = [&] {
    for (std::size_t i; (i = next++) < copies.size();) {
      const fs::path out = copies[i].path.string() + ".json";
      const std::string wrong = Judge(copies[i], out, RunSceneImport(copies[i], out));
      if (wrong.empty() && fs::exists(out)) ++imported;
      if (!wrong.empty()) {
        std::lock_guard<std::mutex> hold(failuresLock);
        failures.push_back(copies[i].how + ": " + wrong);
      }
    }
  };
  std::vector<std::thread> workers;
  const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::cout << copies.size() << " corrupted copies: " << imported << " imported, "
            << copies.size() - imported - failures.size() << " refused, " << failures.size()
            << " wrong\n";
  if (failures.empty()) fs::remove_all(dir);
}

}  // namespace
