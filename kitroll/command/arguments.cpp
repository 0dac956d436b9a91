#include "arguments.h"

#include <thread>

#include <CLI/CLI.hpp>

#include "import/model_import.h"
#include "load_inputs.h"
#include "scene/exit_codes.h"

namespace kitroll {

namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 done, 1 the output could not be written or the host run failed,\n"
    "2 bad arguments or a refused -o target, 4 an input or the attribute file could not\n"
    "be read or imported.";

constexpr const char* kDiffExitCodes =
    "Exit codes: 0 the censuses are the same, 1 they differ, 2 bad arguments or a refused -o\n"
    "target, 3 the output could not be written, 4 an input could not be read or imported.";

constexpr const char* kMergeExitCodes =
    "Exit codes: 0 done, 1 the output could not be written, 2 bad arguments or a refused -o\n"
    "target, 4 a census could not be read, is no census of kitroll in JSON or was made with\n"
    "other options than the first.";

void AddReadingOptions(CLI::App& command, CensusArguments& args);

void AddJobsOption(CLI::App& command, CensusArguments& args) {
  command
      .add_option("--jobs", args.jobs,
                  "inputs imported at once (default: the cores); no more model readers at a "
                  "time than fit in --readers-memory, the other jobs wait")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->type_name("N");
}

// What shapes a census: its columns, its rules and how its inputs are read.
void AddCountingOptions(CLI::App& command, CensusArguments& args, bool& noExplode,
                        bool& noSubgroups) {
  CLI::Option* attributes =
      command
          .add_option("--attributes", args.attributes,
                      "the attribute file (*.att) to read; models fill its attributes from "
                      "their nodes' properties of the same names")
          ->type_name("FILE.att");
  command
      .add_option("--columns", args.columns,
                  "attributes numbered 1, 2, ... instead of an attribute file, filled from "
                  "the properties of these names")
      ->type_name("NAME,...")
      ->excludes(attributes);
  command.add_flag("--loose-names", args.looseNames,
                   "drop copy numbers with their separator too: Bone.001, Screw_002, Leg-2, "
                   "Leg 2, Nut (3), Part#4 count as Bone, Screw, Leg, Nut, Part");
  command.add_flag("--no-explode", noExplode, "count groups whole, not their members");
  command.add_flag("--ignore-attributes", args.ignoreAttributes, "no attribute columns");
  command.add_flag("--no-subgroups", noSubgroups, "only the top-level rows");
  command.add_flag("--flat", args.flat, "one total per base name, groups not nested");
  command
      .add_flag("--split", args.split,
                "objects merge into one row only when all their attribute texts agree")
      ->excludes("--flat");
  AddJobsOption(command, args);
  AddReadingOptions(command, args);
}

void AddFormatOption(CLI::App& command, std::string& format, const std::string& what,
                     const std::vector<std::string>& formats = {"tsv", "csv", "json"}) {
  command.add_option("--format", format, what)
      ->check(CLI::IsMember(formats).description(""))
      ->type_name("FORMAT");
}

void AddRawCsvOption(CLI::App& command, CensusArguments& args) {
  command.add_flag("--raw-csv", args.rawCsv,
                   "CSV texts as they are: no \"'\" before a text that starts with = + - @, a "
                   "tab or a CR, which a spreadsheet would run as a formula");
}

void AddCensusOptions(CLI::App& census, CensusArguments& args, std::string& format, bool& noExplode,
                      bool& noSubgroups) {
  census
      .add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads, MiniHost scene files (*.json) "
                  "and folders of model files")
      ->required();
  census.add_option("-o,--output", args.output, "write the census to OUT instead of stdout")
      ->type_name("OUT");
  AddFormatOption(census, format,
                  "tsv (as the module saves it), csv, json, or html: a page with a picture of "
                  "each row",
                  {"tsv", "csv", "json", "html"});
  AddRawCsvOption(census, args);
  census.add_flag("--per-file", args.perFile, "the census of each input on its own");
  census.add_flag("--host", args.host,
                  "the census by the real Kitroll.dlu in MiniHost under Wine (TSV only)");
  AddCountingOptions(census, args, noExplode, noSubgroups);
}

void AddDiffOptions(CLI::App& diff, CensusArguments& args, std::string& format, bool& noExplode,
                    bool& noSubgroups, std::string& older, std::string& newer) {
  const std::string what =
      "a saved census (the module's or kitroll's TSV, *.txt or *.tsv; kitroll's CSV or "
      "JSON) or what kitroll census counts: a model file, a scene file, a folder";
  diff.add_option("OLD", older, what)->required();
  diff.add_option("NEW", newer, what)->required();
  diff.add_flag("--all", args.all, "also the rows that are the same");
  diff.add_option("-o,--output", args.output, "write the differences to OUT instead of stdout")
      ->type_name("OUT");
  AddFormatOption(diff, format, "tsv, csv or json");
  AddRawCsvOption(diff, args);
  AddCountingOptions(diff, args, noExplode, noSubgroups);
}

void AddMergeOptions(CLI::App& merge, CensusArguments& args, std::string& format) {
  merge
      .add_option("CENSUS", args.inputs,
                  "censuses of kitroll in JSON, of all their inputs or of each on its own")
      ->required();
  merge.add_option("-o,--output", args.output, "write the census to OUT instead of stdout")
      ->type_name("OUT");
  AddFormatOption(merge, format, "tsv (as the module saves it), csv or json");
  AddRawCsvOption(merge, args);
  merge.add_flag("--per-file", args.perFile, "the census of each input on its own");
}

void AddPropertiesOptions(CLI::App& properties, CensusArguments& args, std::string& format) {
  properties
      .add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads and folders of model files")
      ->required();
  properties.add_option("-o,--output", args.output, "write the list to OUT instead of stdout")
      ->type_name("OUT");
  properties.add_option("--format", format, "tsv or json")
      ->check(CLI::IsMember({"tsv", "json"}).description(""))
      ->type_name("FORMAT");
  AddJobsOption(properties, args);
  AddReadingOptions(properties, args);
}

void AddReadingOptions(CLI::App& command, CensusArguments& args) {
  command.add_option("--time-limit", args.timeLimitSeconds, "seconds one model may take to read")
      ->check(CLI::Range(1u, 86400u).description(""))
      ->type_name("S");
  command
      .add_option("--memory-limit", args.memoryLimitMegabytes,
                  "megabytes one model's reader may take")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 20).description(""))
      ->type_name("MB");
  command
      .add_option("--readers-memory", args.readersMegabytes,
                  "megabytes that the model readers may take together, at about " +
                      std::to_string(kReaderMegabytes) +
                      " MB a reader (default: the memory available)")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30).description(""))
      ->type_name("MB");
}

}  // namespace

int ParseArguments(int argc, char** argv, CensusArguments& args) {
  const minihost::ImportLimits limits;
  args.timeLimitSeconds = limits.seconds;
  args.memoryLimitMegabytes = limits.megabytes;
  args.jobs = std::max(1u, std::thread::hardware_concurrency());

  CLI::App app(
      "kitroll: the census of model files, MiniHost scenes and folders, as "
      "Kitroll.dlu counts it.",
      "kitroll");
  app.require_subcommand(1, 1);
  app.footer(kExitCodes);
  CLI::App* census = app.add_subcommand("census", "count the objects of the inputs by base name");
  census->footer(kExitCodes);
  std::string format = "tsv";
  bool noExplode = false;
  bool noSubgroups = false;
  AddCensusOptions(*census, args, format, noExplode, noSubgroups);
  CLI::App* properties = app.add_subcommand(
      "properties", "list the property names of the inputs' nodes, to pick census columns from");
  properties->footer(
      "Exit codes: 0 done, 1 the output could not be written, 2 bad arguments or a refused\n"
      "-o target, 4 an input could not be read or imported (the others are still listed).");
  AddPropertiesOptions(*properties, args, format);
  CLI::App* diff = app.add_subcommand(
      "diff",
      "what changed between two censuses: rows added, removed, or changed in count or text");
  diff->footer(kDiffExitCodes);
  std::string older, newer;
  AddDiffOptions(*diff, args, format, noExplode, noSubgroups, older, newer);
  CLI::App* merge = app.add_subcommand(
      "merge", "fold censuses made apart into the one census of all their inputs");
  merge->footer(kMergeExitCodes);
  AddMergeOptions(*merge, args, format);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? minihost::kExitDone : minihost::kExitBadArguments;
  }
  if (properties->parsed()) args.command = Command::kProperties;
  if (diff->parsed()) {
    args.command = Command::kDiff;
    args.inputs = {older, newer};
  }
  if (merge->parsed()) args.command = Command::kMerge;
  args.format = format == "csv"    ? Format::kCsv
                : format == "json" ? Format::kJson
                : format == "html" ? Format::kHtml
                                   : Format::kTsv;
  args.explodeGroups = !noExplode;
  args.showSubgroups = !noSubgroups;
  if (args.rawCsv && args.format != Format::kCsv) {
    std::fputs("kitroll: --raw-csv is for --format csv\nRun with --help for more information.\n",
               stderr);
    return minihost::kExitBadArguments;
  }
  if (args.host && (args.format != Format::kTsv || args.flat || args.split)) {
    std::fputs(
        "kitroll: --host gives the TSV that the module saves: no --format csv|json|html, "
        "no --flat, no --split\n"
        "Run with --help for more information.\n",
        stderr);
    return minihost::kExitBadArguments;
  }
  return -1;
}

}  // namespace kitroll
