#include "progress.h"

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace kitroll {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kTick = std::chrono::milliseconds(200);

std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

}  // namespace

std::string ProgressLine(std::size_t filesDone, std::size_t files, std::size_t nodes) {
  return "kitroll: " + Grouped(filesDone) + " of " + Grouped(files) + " files, " + Grouped(nodes) +
         " nodes";
}

Progress::Progress(std::size_t files) : files_(files) {
  if (::isatty(STDERR_FILENO)) ticker_ = std::thread([this] { Run(); });
}

void Progress::FileDone(std::size_t nodes) {
  nodes_ += nodes;
  ++filesDone_;
}

void Progress::Say(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!shown_.empty()) std::fprintf(stderr, "\r%s\r", std::string(shown_.size(), ' ').c_str());
  shown_.clear();
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void Progress::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (ticker_.joinable()) ticker_.join();
}

void Progress::Run() {
  const Clock::time_point start = Clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, kTick, [this] { return stopping_; })) {
    if (Clock::now() - start < kQuietTime) continue;
    const std::string line = ProgressLine(filesDone_, files_, nodes_);
    if (line == shown_) continue;
    // Counts only grow, so each line covers the one before.
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    shown_ = line;
  }
  if (!shown_.empty()) {
    std::fprintf(stderr, "\r%s\r", std::string(shown_.size(), ' ').c_str());
    std::fflush(stderr);
    shown_.clear();
  }
}

}  // namespace kitroll
