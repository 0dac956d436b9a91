#pragma once

// The benchmarks' runs as the console shows them, and their times kept by name for the
// targets that the benchmark programs print as ratios.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Shows every run as the console does and keeps the real time of each by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.error_occurred ||
          (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
        continue;
      const std::string& args = run.run_name.args;
      times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
          run.GetAdjustedRealTime();
    }
  }

  // time(numerator) * numeratorScale / time(denominator); negative when one is missing.
  double Ratio(const std::string& numerator, const std::string& denominator,
               double numeratorScale = 1) const {
    auto n = times_.find(numerator);
    auto d = times_.find(denominator);
    if (n == times_.end() || d == times_.end() || d->second <= 0) return -1;
    return n->second * numeratorScale / d->second;
  }

  // Prints the ratio against its target; returns whether the target holds.
  bool PrintTarget(const char* what, const std::string& numerator, const std::string& denominator,
                   double target, double numeratorScale = 1) const {
    const double ratio = Ratio(numerator, denominator, numeratorScale);
    if (ratio < 0) {
      std::printf("  %-52s not measured: MISSED\n", what);
      return false;
    }
    std::printf("  %-52s %6.2fx  (target <= %.0fx: %s)\n", what, ratio, target,
                ratio <= target ? "met" : "MISSED");
    return ratio <= target;
  }

  // Prints the ratio as a figure, without a target.
  void PrintFigure(const char* what, const std::string& numerator,
                   const std::string& denominator) const {
    const double ratio = Ratio(numerator, denominator);
    if (ratio >= 0) std::printf("  %-52s %6.2fx\n", what, ratio);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace bench
