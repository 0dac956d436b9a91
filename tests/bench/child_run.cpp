#include "child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <cstdio>
#include <cerrno>
#include <cstdlib>

namespace bench {

namespace {

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// In the child, which may be forked from one of several threads: nothing that allocates.
[[noreturn]] void Exec(char* const* args, const ChildOptions& options, int errorFd) {
  const int out = open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || dup2(out, 1) < 0 || dup2(errorFd, 2) < 0) _exit(127);
  if (options.addressSpaceMb != 0) Limit(RLIMIT_AS, options.addressSpaceMb << 20);
  if (options.cpuSeconds != 0) Limit(RLIMIT_CPU, options.cpuSeconds);
  execv(args[0], args);
  const char message[] = "cannot be started\n";
  if (write(2, message, sizeof message - 1) < 0) _exit(127);
  _exit(127);
}

long ResidentKb(pid_t pid) {
  FILE* statm = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
  if (statm == nullptr) return 0;
  long size = 0, resident = 0;
  if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The resident size of `pid` and its descendants now; the children of every thread count.
long TreeResidentKb(pid_t pid) {
  long total = ResidentKb(pid);
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    FILE* children = std::fopen((task.path() / "children").c_str(), "r");
    if (children == nullptr) continue;
    for (long child; std::fscanf(children, "%ld", &child) == 1;)
      total += TreeResidentKb(static_cast<pid_t>(child));
    std::fclose(children);
  }
  return total;
}

std::string FirstLine(int fd) {
  std::string text;
  char buffer[512];
  lseek(fd, 0, SEEK_SET);
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
  return text.substr(0, text.find('\n'));
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  // stderr goes to an unnamed file, so that a chatty child never blocks on a pipe.
  char errorName[] = "/tmp/kit_bench_stderr_XXXXXX";
  const int errorFd = mkstemp(errorName);
  if (errorFd < 0) {
    std::perror("bench: stderr file");
    std::exit(2);
  }
  unlink(errorName);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("bench: fork");
    std::exit(2);
  }
  if (pid == 0) Exec(args.data(), options, errorFd);
  int status = 0;
  rusage usage{};
  ChildResult result;
  for (;;) {
    const pid_t ended = wait4(pid, &status, options.sampleTree ? WNOHANG : 0, &usage);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (ended == 0) {
      result.treePeakKb = std::max(result.treePeakKb, TreeResidentKb(pid));
      usleep(2000);
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakKb = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (result.status != 0) result.firstError = FirstLine(errorFd);
  close(errorFd);
  return result;
}

}  // namespace bench
