#include "run_kitroll.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kitroll_test {

namespace fs = std::filesystem;

namespace {

// Root as "nobody": its groups, its group and its user, in that order.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

}  // namespace

RunResult RunKitroll(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> all{KIT_KITROLL};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all, options);
}

RunResult RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
  TempFolder capture;
  const std::string outPath = capture.Path() + "/out";
  const std::string errPath = capture.Path() + "/err";
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Made before the fork: the child of a threaded process may not allocate.
  std::vector<std::string> settings = options.environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string inherited = *e;
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const std::string& setting : options.environment)
      replaced = replaced || setting.compare(0, name.size(), name) == 0;
    if (!replaced) settings.push_back(inherited);
  }
  std::vector<char*> env;
  for (std::string& setting : settings) env.push_back(setting.data());
  env.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(126);
    if (!options.input.empty()) {
      const int in = ::open(options.input.c_str(), O_RDONLY);
      if (in < 0 || ::dup2(in, 0) < 0) _exit(126);
    }
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit >= 0) {
      // Ignored, so that a write past the limit fails with EFBIG instead of killing.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
      const rlimit r{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(126);
    }
    if (options.unprivileged && !DropPrivileges()) _exit(126);
    ::execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kitroll-test.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const fs::path path = fs::path(path_) / name;
  fs::create_directories(path.parent_path());
  WriteBytes(path.string(), bytes);
  return path.string();
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string ObjModel(const std::vector<std::string>& names) {
  std::string text;
  int vertex = 1;
  for (const std::string& name : names) {
    text += "o " + name + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    text += "f " + std::to_string(vertex) + " " + std::to_string(vertex + 1) + " " +
            std::to_string(vertex + 2) + "\n";
    vertex += 3;
  }
  return text;
}

}  // namespace kitroll_test
