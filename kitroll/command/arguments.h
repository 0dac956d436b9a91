#pragma once

// The command line of `kitroll census`, `kitroll properties`, `kitroll diff` and
// `kitroll merge`.

#include <cstddef>
#include <string>
#include <vector>

#include "import/model_import.h"
#include "output/census_output.h"
#include "output/cut_format.h"

namespace kitroll {

enum class Command { kCensus, kProperties, kDiff, kMerge, kCut };

// The options of every command; `kitroll properties` takes the inputs, the format (TSV or
// JSON), -o, the jobs, the limits and the units; `kitroll cut` the inputs, the stock, the
// material's property, its format, -o, the names' options, the jobs, the limits and the units;
// `kitroll diff` its two inputs (OLD, NEW), --all
// and the census's options but --per-file and --host; `kitroll merge` its censuses, the format,
// --per-file and -o.
struct CensusArguments {
  Command command = Command::kCensus;
  std::vector<std::string> inputs;
  std::string attributes;  // empty: none
  std::string columns;     // the --columns list; empty: none
  bool split = false;
  bool looseNames = false;
  std::string nameBy;  // the property that names the nodes, as the host's text; empty: none
  bool explodeGroups = true;
  bool ignoreAttributes = false;
  bool showSubgroups = true;
  std::string output;  // empty (or "-" on the command line): stdout
  Format format = Format::kTsv;
  bool rawCsv = false;
  bool byteOrderMark = false;
  bool perFile = false;
  bool flat = false;
  std::string sort;  // the --sort keys as given; empty: first seen first
  unsigned jobs = 1;
  bool host = false;
  modelimport::ImportLimits limits;
  std::size_t readersMegabytes = 0;  // what all readers may take together; 0: what is available
  modelimport::LengthUnit units = modelimport::LengthUnit::kMillimetre;
  modelimport::LengthUnit fileUnits = modelimport::LengthUnit::kMillimetre;
  modelimport::SizeRounding rounding{};  // census: --round and --fractions
  bool all = false;                      // diff: the rows that are the same too
  std::string stock;                     // cut: the stock file; census: for the weight column
  std::string materialBy = "Material";   // cut: the property that gives a part's material
  CutFormat cutFormat = CutFormat::kText;
  std::string stdinFormat;  // the format of "-", standard input; empty: from its first bytes
  bool strict = false;      // census: a column or --name-by that no node has is an error
};

// Reads the command line into `args`. Returns -1 when the census is to run; otherwise
// the exit code, after the help or the version on stdout (0) or the usage error on
// stderr (2).
int ParseArguments(int argc, char** argv, CensusArguments& args);

// What the commands that import models ask of the import: the limits and the units.
modelimport::ImportOptions ReadingOptions(const CensusArguments& args);

}  // namespace kitroll
