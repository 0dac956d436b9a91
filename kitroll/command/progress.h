#pragma once

// One progress line on a terminal's stderr while the inputs load.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace kitroll {

// "kitroll: 120 of 342 files, 51,230 nodes"; digits grouped by commas.
std::string ProgressLine(std::size_t filesDone, std::size_t files, std::size_t nodes);

// Shows ProgressLine on stderr, rewritten in place, once a run has taken a second, and
// clears it when stopped; does nothing when stderr is not a terminal. Counts may be added
// from any thread.
class Progress {
 public:
  explicit Progress(std::size_t files);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Stop(); }

  void FileDone(std::size_t nodes);
  // Writes `line` on stderr, over the progress line where one is shown, which comes back
  // below it.
  void Say(const std::string& line);
  // Clears the line; nothing is shown after.
  void Stop();

 private:
  void Run();

  const std::size_t files_;
  std::atomic<std::size_t> filesDone_{0};
  std::atomic<std::size_t> nodes_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string shown_;  // the progress line on the terminal; empty: none
  std::thread ticker_;
};

}  // namespace kitroll
