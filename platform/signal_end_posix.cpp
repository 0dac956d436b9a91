#include "signal_end.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Never destroyed: a signal may arrive while the process runs its static destructors.
std::recursive_mutex& Lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

std::list<std::function<void()>>& Armed() {
  static auto* armed = new std::list<std::function<void()>>;
  return *armed;
}

std::atomic<int> arrived{0};
std::atomic<bool> done{false};
int wake[2] = {-1, -1};
// How many holds the thread has; only its outermost one parks it.
thread_local int holds = 0;

void OnSignal(int signal) {
  int none = 0;
  arrived.compare_exchange_strong(none, signal);
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
  errno = saved;
}

[[noreturn]] void Park() {
  for (;;) ::pause();
}

// Waits for the first signal, then ends the process through the cleanups, holding the
// lock so that no thread passes a step that its cleanup would undo.
[[noreturn]] void EndWhenSignalled() {
  char byte;
  while (::read(wake[0], &byte, 1) != 1) {
  }
  Lock().lock();
  // Too late to cut the work short: the process ends as it would have.
  if (done.load()) {
    Lock().unlock();
    Park();
  }
  for (auto it = Armed().rbegin(); it != Armed().rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
    }
  }
  ::_exit(128 + arrived.load());
}

}  // namespace

void EndOnSignals() {
  if (wake[0] >= 0 || ::pipe2(wake, O_CLOEXEC) != 0) return;
  std::thread(EndWhenSignalled).detach();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndingSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

SignalEndHold::SignalEndHold() {
  Lock().lock();
  if (holds++ == 0 && arrived.load() != 0 && !done.load()) {
    --holds;
    Lock().unlock();
    Park();
  }
}

SignalEndHold::~SignalEndHold() {
  --holds;
  Lock().unlock();
}

void SignalCleanup::Arm(std::function<void()> cleanup) {
  const SignalEndHold hold;
  if (armed_) Armed().erase(at_);
  at_ = Armed().insert(Armed().end(), std::move(cleanup));
  armed_ = true;
}

void SignalCleanup::Disarm() {
  if (!armed_) return;
  const SignalEndHold hold;
  Armed().erase(at_);
  armed_ = false;
}

void WorkDone() {
  const SignalEndHold hold;
  done = true;
}

void DefaultSignalsInChild() {
  for (int signal : kEndingSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != OnSignal) continue;
    now.sa_handler = SIG_DFL;
    ::sigaction(signal, &now, nullptr);
  }
}

}  // namespace platform
