#include "host_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "attributes/attrib_text.h"
#include "scene/scene_file.h"
#include "platform/signal_end.h"
#include "work_folder.h"

namespace kitroll {

namespace fs = std::filesystem;

namespace {

// Where `make install` put it beside the model reader (KIT_INSTALLED_RUNNER, relative to
// the program's folder), for the installed program; else this source tree's, for the
// program in the build tree.
const std::string& RunnerPath() {
  static const std::string path = [] {
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    const fs::path installed = self.parent_path() / KIT_INSTALLED_RUNNER / "minihost-census";
    if (!failed && ::access(installed.c_str(), X_OK) == 0)
      return installed.lexically_normal().string();
    return std::string(KIT_SOURCE_DIR "/scripts/minihost-census");
  }();
  return path;
}

// Whether a process of the group `group` still runs (a zombie has ended).
bool GroupRuns(pid_t group) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return ::kill(-group, 0) == 0;
  bool runs = false;
  while (const dirent* entry = ::readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "PID (COMMAND) STATE PPID PGRP ...", where COMMAND may hold anything.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0, pgrp = 0;
    if (fields >> state >> parent >> pgrp && pgrp == group && state != 'Z') {
      runs = true;
      break;
    }
  }
  ::closedir(proc);
  return runs;
}

// Waits until no process of `group` runs, for `limit` at most; whether none does.
bool GroupEnded(pid_t group, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (GroupRuns(group)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::usleep(20 * 1000);
  }
  return true;
}

// Ends the run's process group: the runner, Wine and MiniHost. Asked to end first, they
// are killed if they have not within a few seconds.
void EndGroup(pid_t group) {
  ::kill(-group, SIGTERM);
  if (GroupEnded(group, std::chrono::seconds(5))) return;
  ::kill(-group, SIGKILL);
  GroupEnded(group, std::chrono::seconds(1));
}

// The runner starts in the work folder, so paths that the environment hands it must not
// depend on where kitroll started.
void AbsoluteInEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return;
  std::error_code ec;
  const fs::path absolute = fs::absolute(value, ec);
  if (!ec) ::setenv(name, absolute.c_str(), 1);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return static_cast<bool>(in);
}

std::vector<std::string> RunnerArguments(const HostOptions& options) {
  std::vector<std::string> args{RunnerPath(), "scene.json"};
  if (!options.attributes.empty() || !options.columns.empty()) {
    args.push_back("--attributes");
    args.push_back("attributes.att");
  }
  if (!options.explodeGroups) args.push_back("--no-explode");
  if (options.ignoreAttributes) args.push_back("--ignore-attributes");
  if (!options.showSubgroups) args.push_back("--no-subgroups");
  if (!options.shownName.empty()) {
    args.push_back("--name");
    args.push_back(options.shownName);
  }
  return args;
}

// The steps that the child takes before the runner runs.
enum ChildStep { kNullInput, kOutputFile, kFolder, kInput, kOutput, kStart };

// The step as the message names it when it fails.
std::string StepText(int step, const std::string& runner, const std::string& folder,
                     const std::string& outPath) {
  switch (step) {
    case kNullInput:
      return "cannot open /dev/null";
    case kOutputFile:
      return "cannot create " + outPath;
    case kFolder:
      return "cannot enter " + folder;
    case kInput:
      return "cannot read from /dev/null";
    case kOutput:
      return "cannot write to " + outPath;
  }
  return "cannot run " + runner;
}

// What the child tells its parent over a close-on-exec pipe when a step fails: the step and
// its errno. A runner that started closed the pipe with nothing told.
struct ChildFailure {
  int step;
  int error;
};

[[noreturn]] void ChildFails(int tell, ChildStep step) {
  const ChildFailure failure{step, errno};
  [[maybe_unused]] const ssize_t n = ::write(tell, &failure, sizeof failure);
  _exit(127);
}

// What the child told before it ran the runner, read until the pipe closes; false when it
// told nothing, that is when the runner started.
bool ReadChildFailure(int fd, ChildFailure& failure) {
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&failure);
  while (got < sizeof failure) {
    const ssize_t n = ::read(fd, bytes + got, sizeof failure - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == sizeof failure && failure.step >= 0 && failure.step <= kStart;
}

// Runs the runner in `folder` with stdout into `outPath`; its exit code, or -1 with
// `error` set when it could not be started (naming the step that failed) or did not end
// normally. The runner is a process group of its own, which a signal that ends kitroll
// ends as well.
int Run(const std::string& folder, const std::vector<std::string>& args, const std::string& outPath,
        std::string& error) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int told[2];
  if (::pipe2(told, O_CLOEXEC) != 0) {
    error = std::string("cannot start the host run: ") + std::strerror(errno);
    return -1;
  }
  platform::SignalCleanup ending;
  pid_t pid;
  {
    const platform::SignalEndHold hold;
    pid = ::fork();
    if (pid < 0) {
      error = std::string("cannot start the host run: ") + std::strerror(errno);
      ::close(told[0]);
      ::close(told[1]);
      return -1;
    }
    if (pid == 0) {
      platform::DefaultSignalsInChild();
      ::setpgid(0, 0);
      // A group of its own must not read the terminal: that would stop it.
      const int in = ::open("/dev/null", O_RDONLY);
      if (in < 0) ChildFails(told[1], kNullInput);
      const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0) ChildFails(told[1], kOutputFile);
      if (::chdir(folder.c_str()) != 0) ChildFails(told[1], kFolder);
      if (::dup2(in, STDIN_FILENO) < 0) ChildFails(told[1], kInput);
      if (::dup2(out, STDOUT_FILENO) < 0) ChildFails(told[1], kOutput);
      ::execv(argv[0], argv.data());
      ChildFails(told[1], kStart);
    }
    // Set on both sides, so that the group exists before either goes on.
    ::setpgid(pid, pid);
    ending.Arm([pid] { EndGroup(pid); });
  }
  ::close(told[1]);
  ChildFailure failure{};
  const bool failed = ReadChildFailure(told[0], failure);
  ::close(told[0]);
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited < 0) {
    error = std::string("the host run cannot be waited for: ") + std::strerror(errno);
    return -1;
  }
  if (failed) {
    error = "the host run did not start: " + StepText(failure.step, args[0], folder, outPath) +
            ": " + std::strerror(failure.error);
    return -1;
  }
  if (!WIFEXITED(status)) {
    error = "the host run ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

bool HostCensus(const scene::Scene& scene, const HostOptions& options, std::string& tsv,
                std::string& error) {
  WorkFolder work("kitroll-host");
  if (work.Path().empty()) {
    error =
        "cannot make a temporary folder in " + work.Where() + ": " + std::strerror(work.Error());
    return false;
  }
  if (!scene::SaveSceneFile(work.Path() + "/scene.json", scene, error)) return false;
  std::error_code ec;
  if (!options.attributes.empty() &&
      !fs::copy_file(options.attributes, work.Path() + "/attributes.att", ec)) {
    error = options.attributes + ": cannot be copied: " + ec.message();
    return false;
  }
  if (options.attributes.empty() && !options.columns.empty()) {
    std::ofstream att(work.Path() + "/attributes.att", std::ios::binary);
    att << attributes::AttribFileText(options.columns);
    if (!att.flush()) {
      error = "the attribute file of --columns cannot be written in " + work.Path();
      return false;
    }
  }
  // The win32 tree that this program was built beside, unless the user names another: an
  // installed runner has no tree around it.
  ::setenv("KIT_BUILD", KIT_SOURCE_DIR "/build/win32", 0);
  AbsoluteInEnvironment("KIT_BUILD");
  AbsoluteInEnvironment("KIT_PREFIX");
  const std::string outPath = work.Path() + "/census.out";
  const int code = Run(work.Path(), RunnerArguments(options), outPath, error);
  if (code < 0) return false;
  if (code != 0) {
    error = "the host run failed: minihost-census ended with exit code " + std::to_string(code);
    return false;
  }
  if (!ReadFile(outPath, tsv)) {
    error = "the host run saved no census";
    return false;
  }
  return true;
}

}  // namespace kitroll
