#pragma once

// The command line of `kitroll census` and `kitroll properties`.

#include <cstddef>
#include <string>
#include <vector>

#include "import/model_import.h"
#include "output/census_output.h"

namespace kitroll {

enum class Command { kCensus, kProperties };

// The options of both commands; `kitroll properties` takes the inputs, the format (TSV or
// JSON), -o, the jobs, the limits and the units.
struct CensusArguments {
  Command command = Command::kCensus;
  std::vector<std::string> inputs;
  std::string attributes;  // empty: none
  std::string columns;     // the --columns list; empty: none
  bool split = false;
  bool explodeGroups = true;
  bool ignoreAttributes = false;
  bool showSubgroups = true;
  std::string output;  // empty: stdout
  Format format = Format::kTsv;
  bool perFile = false;
  bool flat = false;
  unsigned jobs = 1;
  bool host = false;
  unsigned timeLimitSeconds = 0;
  std::size_t memoryLimitMegabytes = 0;
  minihost::LengthUnit units = minihost::LengthUnit::kMillimetre;
  minihost::LengthUnit fileUnits = minihost::LengthUnit::kMillimetre;
};

// Reads the command line into `args`. Returns -1 when the census is to run; otherwise
// the exit code, after the help on stdout (0) or the usage error on stderr (2).
int ParseArguments(int argc, char** argv, CensusArguments& args);

// What both commands ask of the import: the reading options' limits and units.
minihost::ImportOptions ReadingOptions(const CensusArguments& args);

}  // namespace kitroll
