#pragma once

// A command timed against its floor, in turns, on a shared and noisy machine.

#include <string>
#include <vector>

#include "child_run.h"

namespace bench {

struct Timing {
  double medianSeconds = 0;
  long peakKb = 0;
  // The largest sum of the process tree's resident sizes, from the untimed run.
  long treePeakKb = 0;
  // Empty when every run exited as expected, else the first failure's exit code and
  // message.
  std::string failure;
};

struct Comparison {
  Timing command, floor;
  double Ratio() const { return command.medianSeconds / floor.medianSeconds; }
};

// Runs each once untimed (so that both find their files cached; this run samples the
// memory of the whole process tree), then `repetitions`
// times each, in the order A B B A A B ..., so that a drift of the machine's load falls on
// both alike. Medians of the times, the largest peak of each. The command is to exit
// `commandExit`, the floor `floorExit`.
Comparison Compare(const std::vector<std::string>& command, const std::vector<std::string>& floor,
                   int repetitions, int commandExit = 0, int floorExit = 0);

}  // namespace bench
