#include "measure.h"

#include <algorithm>

namespace bench {

namespace {

struct Runs {
  Runs(const std::vector<std::string>& command, int exit) : argv(command), expectedExit(exit) {}

  const std::vector<std::string>& argv;
  int expectedExit;
  std::vector<double> seconds;
  Timing timing;

  void Run(bool timed) {
    ChildOptions options;
    options.sampleTree = !timed;
    const ChildResult result = RunChild(argv, options);
    if (timed) seconds.push_back(result.seconds);
    timing.treePeakKb = std::max(timing.treePeakKb, result.treePeakKb);
    timing.peakKb = std::max(timing.peakKb, result.peakKb);
    if (result.status != expectedExit && timing.failure.empty())
      timing.failure = "exit " + std::to_string(result.status) + ": " + result.firstError;
  }
  Timing Done() {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    timing.medianSeconds = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    return timing;
  }
};

}  // namespace

Comparison Compare(const std::vector<std::string>& command, const std::vector<std::string>& floor,
                   int repetitions, int commandExit, int floorExit) {
  Runs a(command, commandExit), b(floor, floorExit);
  a.Run(false);
  b.Run(false);
  for (int i = 0; i < repetitions; ++i) {
    const bool commandFirst = i % 2 == 0;
    if (commandFirst) a.Run(true);
    b.Run(true);
    if (!commandFirst) a.Run(true);
  }
  return {a.Done(), b.Done()};
}

}  // namespace bench
