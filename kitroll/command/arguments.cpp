#include "arguments.h"

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "scene/exit_codes.h"

namespace kitroll {

namespace {

constexpr const char* kExitCodes =
    "Exit codes: 0 done, 1 the output could not be written or the host run failed,\n"
    "2 bad arguments or a refused -o target, 4 an input or the attribute file could not\n"
    "be read or imported.";

struct UnitNames {
  std::string units = "mm";
  std::string fileUnits = "mm";
};

void AddReadingOptions(CLI::App& command, CensusArguments& args, UnitNames& units);

void AddCensusOptions(CLI::App& census, CensusArguments& args, std::string& format, bool& noExplode,
                      bool& noSubgroups, UnitNames& units) {
  census
      .add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads, MiniHost scene files (*.json) "
                  "and folders of model files")
      ->required();
  CLI::Option* attributes =
      census
          .add_option("--attributes", args.attributes,
                      "the attribute file (*.att) to read; models fill its attributes from "
                      "their nodes' properties of the same names")
          ->type_name("FILE.att");
  census
      .add_option("--columns", args.columns,
                  "attributes numbered 1, 2, ... instead of an attribute file, filled from "
                  "the properties of these names (also length, width, thickness, size, area and "
                  "volume, which the geometry gives)")
      ->type_name("NAME,...")
      ->excludes(attributes);
  census.add_flag("--no-explode", noExplode, "count groups whole, not their members");
  census.add_flag("--ignore-attributes", args.ignoreAttributes, "no attribute columns");
  census.add_flag("--no-subgroups", noSubgroups, "only the top-level rows");
  census.add_option("-o,--output", args.output, "write the census to OUT instead of stdout")
      ->type_name("OUT");
  census
      .add_option("--format", format,
                  "tsv (as the module saves it), csv, json, or html: a page with a picture of "
                  "each row")
      ->check(CLI::IsMember({"tsv", "csv", "json", "html"}).description(""))
      ->type_name("FORMAT");
  census.add_flag("--per-file", args.perFile, "the census of each input on its own");
  census.add_flag("--flat", args.flat, "one total per base name, groups not nested");
  census
      .add_flag("--split", args.split,
                "objects merge into one row only when all their attribute texts agree")
      ->excludes("--flat");
  census.add_option("--jobs", args.jobs, "inputs imported at once (default: the cores)")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->type_name("N");
  census.add_flag("--host", args.host,
                  "the census by the real Kitroll.dlu in MiniHost under Wine (TSV only)");
  AddReadingOptions(census, args, units);
}

void AddPropertiesOptions(CLI::App& properties, CensusArguments& args, std::string& format,
                          UnitNames& units) {
  properties
      .add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads and folders of model files")
      ->required();
  properties.add_option("-o,--output", args.output, "write the list to OUT instead of stdout")
      ->type_name("OUT");
  properties.add_option("--format", format, "tsv or json")
      ->check(CLI::IsMember({"tsv", "json"}).description(""))
      ->type_name("FORMAT");
  properties.add_option("--jobs", args.jobs, "inputs imported at once (default: the cores)")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->type_name("N");
  AddReadingOptions(properties, args, units);
}

void AddReadingOptions(CLI::App& command, CensusArguments& args, UnitNames& units) {
  command.add_option("--time-limit", args.timeLimitSeconds, "seconds one model may take to read")
      ->check(CLI::Range(1u, 86400u).description(""))
      ->type_name("S");
  command
      .add_option("--memory-limit", args.memoryLimitMegabytes,
                  "megabytes one model's reader may take")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 20).description(""))
      ->type_name("MB");
  const std::vector<std::string> names(std::begin(minihost::kLengthUnitNames),
                                       std::end(minihost::kLengthUnitNames));
  const auto unitOption = [&](const char* name, std::string& unit, const char* help) {
    command.add_option(name, unit, help)
        ->check(CLI::IsMember(names).description(""))
        ->type_name("mm|cm|m|in|ft");
  };
  unitOption("--units", units.units,
             "what length, width, thickness and size are in, area and volume in its squares "
             "and cubes (default mm)");
  unitOption("--file-units", units.fileUnits,
             "what a model's numbers are in where its format names no unit: OBJ, STL, PLY, "
             "3DS, ... (default mm)");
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
  UnitNames units;
  AddCensusOptions(*census, args, format, noExplode, noSubgroups, units);
  CLI::App* properties = app.add_subcommand(
      "properties", "list the property names of the inputs' nodes, to pick census columns from");
  properties->footer(
      "Exit codes: 0 done, 1 the output could not be written, 2 bad arguments or a refused\n"
      "-o target, 4 an input could not be read or imported (the others are still listed).");
  AddPropertiesOptions(*properties, args, format, units);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? minihost::kExitDone : minihost::kExitBadArguments;
  }
  if (properties->parsed()) args.command = Command::kProperties;
  args.format = format == "csv"    ? Format::kCsv
                : format == "json" ? Format::kJson
                : format == "html" ? Format::kHtml
                                   : Format::kTsv;
  args.explodeGroups = !noExplode;
  args.showSubgroups = !noSubgroups;
  minihost::LengthUnitByName(units.units, args.units);
  minihost::LengthUnitByName(units.fileUnits, args.fileUnits);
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

minihost::ImportOptions ReadingOptions(const CensusArguments& args) {
  minihost::ImportOptions options;
  options.limits = {args.timeLimitSeconds, args.memoryLimitMegabytes};
  options.units = args.units;
  options.fileUnits = args.fileUnits;
  return options;
}

}  // namespace kitroll
