#include "measure.h"

#include <algorithm>

namespace bench {

namespace {

struct Runs {
  std::vector<double> seconds;
  Timing timing;

  void Add(const ChildResult& result, bool timed) {
    if (timed) seconds.push_back(result.seconds);
    timing.peakKb = std::max(timing.peakKb, result.peakKb);
    if (result.status != 0 && timing.failure.empty())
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
                   int repetitions, const ChildOptions& options) {
  Runs a, b;
  a.Add(RunChild(command, options), false);
  b.Add(RunChild(floor, options), false);
  for (int i = 0; i < repetitions; ++i) {
    const bool commandFirst = i % 2 == 0;
    if (commandFirst) a.Add(RunChild(command, options), true);
    b.Add(RunChild(floor, options), true);
    if (!commandFirst) a.Add(RunChild(command, options), true);
  }
  return {a.Done(), b.Done()};
}

}  // namespace bench
