#pragma once

// Commands of the benchmarks run as child processes, timed from start to reaping.

#include <string>
#include <vector>

namespace bench {

struct ChildResult {
  double seconds = 0;
  // The largest resident size of the child or of any of its reaped descendants.
  long peakKb = 0;
  // With ChildOptions::sampleTree: the largest sum of the resident sizes of the child and
  // its descendants at once, sampled every two milliseconds.
  long treePeakKb = 0;
  // The exit code, or 128 + the signal that ended it.
  int status = 0;
  // The first line it wrote to stderr, for the report of a failure.
  std::string firstError;
};

struct ChildOptions {
  // Where stdout goes; /dev/null unless set.
  std::string stdoutPath = "/dev/null";
  // Address space and CPU time of the child; 0 leaves them unlimited.
  unsigned long addressSpaceMb = 0;
  unsigned cpuSeconds = 0;
  bool sampleTree = false;
};

// Runs `argv` (argv[0] a path) and waits for it; fails the whole program if it cannot
// start one.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

}  // namespace bench
