#include "model_reader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "reader_end.h"
#include "reader_protocol.h"
#include "scene_wire.h"

extern char** environ;

namespace modelimport {

namespace {

// Keeps the start of the process's diagnostics, where a sanitizer names its fault.
constexpr std::size_t kDiagnosticsKept = 16 * 1024;
// The descriptor on which the reader process finds its channel.
constexpr int kChannelInChild = 3;

// Beside the running program, as the build puts them; else where `make install` puts it
// for the installed program (KIT_INSTALLED_READER, relative to the program's folder); else
// where this build put it, for programs in other folders such as tests.
const std::string& ReaderPath() {
  static const std::string path = [] {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
      for (const std::filesystem::path& candidate :
           {self.parent_path() / "model-reader",
            self.parent_path() / KIT_INSTALLED_READER / "model-reader"})
        if (access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
    }
    return std::string(KIT_MODEL_READER);
  }();
  return path;
}

// This process's environment, with the sanitizer's memory limit where this is a sanitizer
// build: address-space limits break its shadow memory. Its own signal handlers are off,
// so that a fault ends the reader with the signal as in other builds.
std::vector<std::string> ReaderEnvironment([[maybe_unused]] std::size_t megabytes) {
  std::vector<std::string> env;
#ifdef __SANITIZE_ADDRESS__
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.substr(0, asan.size()) == asan) {
      asan += std::string(entry.substr(asan.size())) + ":";
    } else {
      env.emplace_back(entry);
    }
  }
  asan += "hard_rss_limit_mb=" + std::to_string(megabytes) +
          ":allocator_may_return_null=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
          "handle_sigill=0";
  env.push_back(asan);
#else
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
#endif
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Moves `fd` above the standard descriptors and the child's channel, so that no dup2 in
// the child overwrites another of them.
int Lifted(int fd) {
  const int lifted = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return lifted;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool SendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads what `fd` has, keeping at most `keep` bytes in all; false at its end or on an
// error.
bool ReadSome(int fd, std::string& into, std::size_t keep = std::string::npos) {
  char chunk[64 * 1024];
  const ssize_t n = read(fd, chunk, sizeof chunk);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  if (into.size() < keep)
    into.append(chunk, std::min(static_cast<std::size_t>(n), keep - into.size()));
  return true;
}

// The rest of the diagnostics of a process that has ended.
void Drain(int fd, std::string& into) {
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (into.size() < kDiagnosticsKept)
      into.append(chunk, std::min(static_cast<std::size_t>(n), kDiagnosticsKept - into.size()));
  }
}

}  // namespace

ModelReader::~ModelReader() {
  Retire();
}

bool ModelReader::Start(const ImportLimits& limits, std::string& why) {
  int channel[2], diagnostics[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (pipe2(diagnostics, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return false;
  }
  for (int* fd : {&channel[0], &channel[1], &diagnostics[0], &diagnostics[1]}) *fd = Lifted(*fd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, diagnostics[1], 1);
  posix_spawn_file_actions_adddup2(&actions, diagnostics[1], 2);
  posix_spawn_file_actions_adddup2(&actions, channel[1], kChannelInChild);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipe;
  sigemptyset(&none);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = {ReaderPath(), "--parent", std::to_string(getpid()),
                                   "--memory-limit", std::to_string(limits.megabytes)};
  std::vector<std::string> env = ReaderEnvironment(limits.megabytes);
  const int failed = posix_spawn(&pid_, args[0].c_str(), &actions, &attributes,
                                 Pointers(args).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(channel[1]);
  close(diagnostics[1]);
  if (failed != 0) {
    pid_ = -1;
    close(channel[0]);
    close(diagnostics[0]);
    why = args[0] + ": " + std::strerror(failed);
    return false;
  }
  channel_ = channel[0];
  diagnostics_ = diagnostics[0];
  fcntl(diagnostics_, F_SETFL, O_NONBLOCK);
  megabytes_ = limits.megabytes;
  return true;
}

void ModelReader::Retire() {
  if (pid_ < 0) return;
  diagnosticText_.clear();
  // An idle reader ends cleanly; what it says otherwise (a sanitizer's leak report) is a
  // fault of this program's own and must not go unseen.
  if (Stop(false) != 0) std::fputs(diagnosticText_.c_str(), stderr);
}

int ModelReader::Stop(bool kill) {
  if (pid_ < 0) return 0;
  if (kill) ::kill(pid_, SIGKILL);
  // Closing the channel is the idle process's cue to end.
  CloseFd(channel_);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Whatever it wrote as it ended, for the reason.
  if (diagnostics_ >= 0) Drain(diagnostics_, diagnosticText_);
  CloseFd(diagnostics_);
  pid_ = -1;
  received_.clear();
  return status;
}

bool ModelReader::Await(const ImportLimits& limits, std::string& payload,
                        std::vector<std::string>& opened, std::string& why) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limits.seconds);
  ReaderEnd end;
  bool ended = false;
  for (;;) {
    std::string file;
    switch (TakeFrame(received_, payload)) {
      case FrameState::kComplete:
        if (!DecodeOpened(payload, file)) return true;
        opened.push_back(std::move(file));
        continue;
      case FrameState::kBroken:
        why = "the reader's answer is broken";
        Stop(true);
        return false;
      case FrameState::kIncomplete:
        break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      end.timedOut = true;
      break;
    }
    pollfd fds[2] = {{channel_, POLLIN, 0}, {diagnostics_, POLLIN, 0}};
    if (poll(fds, diagnostics_ >= 0 ? 2 : 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0 && !ReadSome(diagnostics_, diagnosticText_, kDiagnosticsKept))
      CloseFd(diagnostics_);
    if (fds[0].revents != 0 && !ReadSome(channel_, received_)) {
      ended = true;
      break;
    }
  }
  // A process that closed its channel has ended: its own exit status tells how.
  const int status = Stop(!ended);
  if (!end.timedOut) {
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  }
  end.diagnostics = diagnosticText_;
  why = ReaderEndReason(end, limits);
  return false;
}

bool ModelReader::Import(const std::string& path, const ImportOptions& options, scene::Scene& scene,
                         std::string& error, std::vector<std::string>* warnings, bool* unrecognised,
                         std::vector<std::string>* opened, bool* unitAssumed,
                         std::vector<std::string>* propertyNames) {
  if (unitAssumed != nullptr) *unitAssumed = false;
  if (propertyNames != nullptr) propertyNames->clear();
  const std::string refused = path + ": cannot be imported: ";
  if (unrecognised != nullptr) *unrecognised = false;
  std::vector<std::string> openedHere;
  std::vector<std::string>& files = opened != nullptr ? *opened : openedHere;
  if (pid_ >= 0 && megabytes_ != options.limits.megabytes) Retire();
  std::string why;
  if (pid_ < 0 && !Start(options.limits, why)) {
    error = refused + "the model reader cannot be started: " + why;
    return false;
  }
  diagnosticText_.clear();
  std::string payload;
  ReadReply reply;
  if (!SendAll(channel_, Frame(EncodeRequest({path, options})))) {
    // It ended while idle; the reason is what it left.
    Await(options.limits, payload, files, why);
    error = refused + why;
    return false;
  }
  if (!Await(options.limits, payload, files, why)) {
    error = refused + why;
    return false;
  }
  if (!DecodeReply(payload, reply)) {
    Stop(true);
    error = refused + "the reader's answer is broken";
    return false;
  }
  switch (reply.status) {
    case ReadStatus::kOutOfMemory:
      Stop(true);
      error = refused + OutOfMemoryReason(options.limits);
      return false;
    case ReadStatus::kUnrecognised:
      if (unrecognised != nullptr) *unrecognised = true;
      error = reply.text;
      return false;
    case ReadStatus::kRefused:
      error = reply.text;
      return false;
    case ReadStatus::kImported:
      break;
  }
  try {
    if (!DecodeSceneWire(reply.text, scene)) {
      error = refused + "the reader's answer is broken";
      return false;
    }
  } catch (const std::bad_alloc&) {
    error = refused + "too large to load (out of memory)";
    return false;
  }
  if (warnings != nullptr)
    warnings->insert(warnings->end(), reply.warnings.begin(), reply.warnings.end());
  if (unitAssumed != nullptr) *unitAssumed = reply.unitAssumed;
  if (propertyNames != nullptr) *propertyNames = reply.propertyNames;
  return true;
}

}  // namespace modelimport
