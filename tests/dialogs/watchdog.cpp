#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A dialog that nobody answers would hold the run until ctest's timeout; end it sooner,
// and say so.
struct Watchdog {
  Watchdog() {
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(120));
      std::fputs("watchdog: a dialog was left unanswered; giving up\n", stderr);
      std::fflush(stderr);
      std::_Exit(3);
    }).detach();
  }
} watchdog;

}  // namespace
