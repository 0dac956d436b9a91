#include "arguments.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include <CLI/CLI.hpp>

#include "options/attribute_options.h"
#include "options/reading_options.h"
#include "computed_columns.h"
#include "load_inputs.h"
#include "man_page.h"
#include "nearest_names.h"
#include "output_format.h"
#include "stdin_input.h"
#include "platform/exit_codes.h"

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

constexpr const char* kCutExitCodes =
    "Exit codes: 0 done, 1 the output could not be written, 2 bad arguments or a refused -o\n"
    "target, 3 a part fits on none of the stock of its material (named on stderr; the rest is\n"
    "cut and written), 4 the stock file, or an input, could not be read or imported.";

constexpr const char* kMoreHelp = "Run with --help for more information.";

// The formats that each command writes.
const std::vector<std::string> kCensusFormats{"tsv", "export", "csv", "json", "html"};
const std::vector<std::string> kTableFormats{"tsv", "csv", "json"};
const std::vector<std::string> kPropertiesFormats{"tsv", "json"};

// --jobs and --readers-memory: how many inputs are imported at once.
void AddJobsOptions(CLI::App& command, CensusArguments& args) {
  command
      .add_option("--jobs", args.jobs,
                  "inputs imported at once (default: one per core" +
                      (args.jobs > 0 ? ", " + std::to_string(args.jobs) + " here" : "") +
                      "); no more model readers at a time than fit in --readers-memory, "
                      "the other jobs wait")
      ->check(options::WholeNumber(1, 1024))
      ->type_name("N");
  command
      .add_option("--readers-memory", args.readersMegabytes,
                  "megabytes that the model readers may take together, at about " +
                      std::to_string(kReaderMegabytes) +
                      " MB a reader (default: the memory available)")
      ->check(options::WholeNumber(1, std::uint64_t{1} << 30))
      ->type_name("MB");
}

// "length, width, ... and shape".
std::string ComputedColumnList() {
  const std::vector<std::string> names = ComputedColumns();
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// --round STEP and --fractions N: the sizes as a workshop's list gives them.
void AddRoundingOptions(CLI::App& command, CensusArguments& args) {
  command
      .add_option_function<std::string>(
          "--round",
          [&args](const std::string& text) { modelimport::StepFault(text, args.rounding); },
          "length, width, thickness and size rounded to the nearest multiple of STEP in "
          "--units, halves up: a decimal (0.5) or a fraction (1/16); area and volume are not "
          "rounded. Rows whose rounded texts agree may merge (--split); CSV's and the page's "
          "column heads, JSON's units and record say the step, stderr where the TSV cannot")
      ->check(CLI::Validator(
          [](std::string& text) {
            modelimport::SizeRounding rounding;
            return modelimport::StepFault(text, rounding);
          },
          ""))
      ->type_name("STEP");
  command
      .add_option("--fractions", args.rounding.fractions,
                  "with --units in: length, width, thickness and size in inches as whole and "
                  "fraction, reduced (23/32, 1 3/8, 12), to the nearest 1/N, N 2, 4, 8, 16, 32, "
                  "64 or 128; area and volume stay decimals")
      ->check(options::WholeNumber(2, 128))
      ->type_name("N");
}

// What shapes a census: its columns, its rules and how its inputs are read.
void AddCountingOptions(CLI::App& command, CensusArguments& args, bool& noExplode,
                        bool& noSubgroups) {
  options::AddAttributeOptions(
      command, {args.attributes, args.columns,
                "the attribute file (*.att, a line \"ID NAME\" per attribute) to read; "
                "models fill its attributes from their nodes' properties of the same names",
                "attributes numbered 1, 2, ... instead of an attribute file, filled from "
                "the properties of these names (also " +
                    ComputedColumnList() +
                    ", which the geometry gives: mesh is the name of a node's first mesh, "
                    "shape a fingerprint of its geometry)"});
  options::AddLooseNamesOption(
      command, args.looseNames,
      "drop copy numbers with their separator too: Bone.001, Screw_002, "
      "Leg-2, Leg 2, Nut (3), Part#4 count as Bone, Screw, Leg, Nut, Part");
  options::AddNameByOption(command, args.nameBy);
  command.add_flag("--no-explode", noExplode, "count groups whole, not their members");
  command.add_flag("--ignore-attributes", args.ignoreAttributes, "no attribute columns");
  command.add_flag("--no-subgroups", noSubgroups, "only the top-level rows");
  command.add_flag("--flat", args.flat, "one total per base name, groups not nested");
  command.add_flag("--split", args.split,
                   "objects merge into one row only when all their attribute texts agree; with "
                   "--flat one total per base name and texts");
  AddJobsOptions(command, args);
  options::AddReadingOptions(command, args.limits);
  options::AddUnitOptions(command, args.units, args.fileUnits);
  AddRoundingOptions(command, args);
}

// --stdin-format, for the input "-".
void AddStdinOption(CLI::App& command, CensusArguments& args) {
  command
      .add_option("--stdin-format", args.stdinFormat,
                  "the format of the input -, standard input (default: what its first bytes "
                  "show); a glTF in JSON cannot come this way, as its buffers are files of their "
                  "own")
      ->check(CLI::IsMember(
                  std::vector<std::string>(std::begin(kStdinFormats), std::end(kStdinFormats)))
                  .description(""))
      ->type_name("FORMAT");
}

void AddOutputOption(CLI::App& command, CensusArguments& args, const std::string& what) {
  command
      .add_option("-o,--output", args.output,
                  "write " + what +
                      " to OUT instead of stdout (- is stdout), in the format that its "
                      "extension names (.csv, .json, .html or .htm, .tsv or .txt) where "
                      "--format is not given")
      ->type_name("OUT");
}

void AddFormatOption(CLI::App& command, std::string& format, const std::string& what,
                     const std::vector<std::string>& formats = kTableFormats) {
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
                  "and folders of model files; one whose name starts with a dash after --; - "
                  "reads a model (glb, fbx, obj, stl, ply) from standard input")
      ->required();
  AddStdinOption(census, args);
  AddOutputOption(census, args, "the census");
  AddFormatOption(census, format,
                  "tsv (the default: UTF-8, lines end in LF), export (the bytes that the "
                  "module saves: the host's 8-bit text, lines end in CR LF), csv, json, or "
                  "html: a page with a picture of each row; csv, json and html give each row's "
                  "count per piece of the row it is nested in and its total, the pieces to make; "
                  "csv and html name the sizes' unit in their column heads (length (mm), area "
                  "(mm2)), json in its units",
                  kCensusFormats);
  AddRawCsvOption(census, args);
  census.add_flag("--bom", args.byteOrderMark,
                  "CSV only: a UTF-8 byte-order mark first, which Excel needs to read UTF-8");
  census.add_flag("--per-file", args.perFile, "the census of each input on its own");
  census
      .add_option("--stock", args.stock,
                  "the stock file of kitroll cut, for a column named weight: each row's first "
                  "object's weight in kg from its stock's density")
      ->type_name("FILE.csv");
  census
      .add_option("--sort", args.sort,
                  "--flat only: rows sorted by these columns (Name, Count or a column's name, "
                  "a leading - for descending; numbers as numbers), the first first; "
                  "default: as first seen")
      ->type_name("COLUMN,...");
  census.add_flag("--strict", args.strict,
                  "a column or --name-by property that no node of a model has is an error: "
                  "nothing is written, exit code 2");
  census.add_flag("--host", args.host,
                  "the census by the real Kitroll.dlu in MiniHost under Wine (tsv or export "
                  "only)");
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
  AddOutputOption(diff, args, "the differences");
  AddFormatOption(diff, format, "tsv (the default), csv or json");
  AddRawCsvOption(diff, args);
  AddCountingOptions(diff, args, noExplode, noSubgroups);
}

void AddMergeOptions(CLI::App& merge, CensusArguments& args, std::string& format) {
  merge
      .add_option("CENSUS", args.inputs,
                  "censuses of kitroll in JSON, of all their inputs or of each on its own")
      ->required();
  AddOutputOption(merge, args, "the census");
  AddFormatOption(merge, format,
                  "tsv (the default: UTF-8, lines end in LF), export (the bytes that the module "
                  "saves), csv, json, or html: the page of "
                  "kitroll census, without pictures (a saved census has no geometry)",
                  kCensusFormats);
  AddRawCsvOption(merge, args);
  merge.add_flag("--per-file", args.perFile, "the census of each input on its own");
}

void AddPropertiesOptions(CLI::App& properties, CensusArguments& args, std::string& format) {
  properties
      .add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads and folders of model files; one "
                  "whose name starts with a dash after --; - reads a model (glb, fbx, obj, stl, "
                  "ply) from standard input")
      ->required();
  AddStdinOption(properties, args);
  AddOutputOption(properties, args, "the list");
  AddFormatOption(properties, format, "tsv (the default) or json", kPropertiesFormats);
  AddJobsOptions(properties, args);
  options::AddReadingOptions(properties, args.limits);
  options::AddUnitOptions(properties, args.units, args.fileUnits);
}

CLI::App* AddCutCommand(CLI::App& app, CensusArguments& args, std::string& format) {
  CLI::App* cut = app.add_subcommand(
      "cut", "what stock to buy for the parts of the inputs, and how to cut it on a panel saw");
  cut->footer(kCutExitCodes);
  cut->add_option("INPUT", args.inputs,
                  "model files of any format Assimp reads and folders of model files; one "
                  "whose name starts with a dash after --")
      ->required();
  cut->add_option("--stock", args.stock,
                  "the stock that can be bought, CSV: material,kind,thickness,length,width and "
                  "optionally price,kerf,trim,grain,density; lengths in --units")
      ->required()
      ->type_name("FILE.csv");
  cut->add_option("--material-by", args.materialBy,
                  "the property that gives a part's material (default: Material, the node's "
                  "own, then its mesh's material)")
      ->type_name("PROPERTY");
  AddOutputOption(*cut, args, "the cut");
  AddFormatOption(*cut, format,
                  "text (the default: the shopping list and each layout's cuts in words), csv "
                  "(the shopping list), json (everything), or html (drawings to print)",
                  {"text", "csv", "json", "html"});
  options::AddLooseNamesOption(
      *cut, args.looseNames, "drop copy numbers with their separator too, as kitroll census does");
  options::AddNameByOption(*cut, args.nameBy);
  AddJobsOptions(*cut, args);
  options::AddReadingOptions(*cut, args.limits);
  options::AddUnitOptions(*cut, args.units, args.fileUnits);
  return cut;
}

CutFormat CutFormatNamed(const std::string& format) {
  return format == "csv"    ? CutFormat::kCsv
         : format == "json" ? CutFormat::kJson
         : format == "html" ? CutFormat::kHtml
                            : CutFormat::kText;
}

int Refuse(const std::string& line) {
  std::fprintf(stderr, "kitroll: %s\n%s\n", line.c_str(), kMoreHelp);
  return platform::kExitBadArguments;
}

// "census, properties and diff", with `last` before the last name.
std::string CommandList(const CLI::App& app, const std::string& last) {
  std::string list;
  const std::vector<const CLI::App*> commands = app.get_subcommands({});
  for (std::size_t i = 0; i < commands.size(); ++i)
    list += (i == 0                     ? ""
             : i + 1 == commands.size() ? " " + last + " "
                                        : ", ") +
            commands[i]->get_name();
  return list;
}

// Whether `arg` (a dash first) is one of `command`'s options, with its value or not: "-o",
// "--output=x", "-ox".
const CLI::Option* OptionOf(const CLI::App& command, const std::string& arg) {
  if (const CLI::Option* option = command.get_option_no_throw(arg.substr(0, arg.find('='))))
    return option;
  return arg[1] != '-' ? command.get_option_no_throw(arg.substr(0, 2)) : nullptr;
}

// The arguments from `first` on, before any "--", that start with a dash but are no option
// of `command` nor the value of one.
std::vector<std::string> UnknownOptions(const CLI::App& command, int first, int argc, char** argv) {
  std::vector<std::string> unknown;
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') continue;
    if (const CLI::Option* option = OptionOf(command, arg)) {
      // Its value may start with a dash too.
      if (option->get_type_size() > 0 && option->check_name(arg)) ++i;
      continue;
    }
    unknown.push_back(arg);
  }
  return unknown;
}

// The first of `unknown` that names a file, or looks like a file name: an input that starts
// with a dash, which is taken for an option. Empty when there is none.
std::string DashedInput(const std::vector<std::string>& unknown) {
  for (const std::string& arg : unknown) {
    std::error_code ec;
    if (std::filesystem::exists(arg, ec) || std::filesystem::path(arg).has_extension()) return arg;
  }
  return {};
}

// Each name of each option of `command`, dashes first: "-o", "--output".
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// The usage error that the option library found, said as every message of kitroll is: an
// input taken for an option, an option that is none (with the nearest that is), or the
// library's own words.
int RefuseParse(const CLI::App& app, const CLI::App* command, const std::string& name, int argc,
                char** argv, const CLI::ParseError& e) {
  const CLI::App& parsing = command != nullptr ? *command : app;
  const std::vector<std::string> unknown =
      UnknownOptions(parsing, command != nullptr ? 2 : 1, argc, argv);
  const std::string dashed = command != nullptr ? DashedInput(unknown) : "";
  if (!dashed.empty())
    return Refuse(dashed +
                  ": no such option; an input whose name starts with a dash goes "
                  "after -- (kitroll " +
                  name + " -- " + dashed + ") or is named ./" + dashed);
  if (!unknown.empty()) {
    const std::string& wrong = unknown.front();
    const std::string nearest =
        DidYouMean(NearestNames(wrong.substr(0, wrong.find('=')), OptionNames(parsing)));
    return Refuse("unknown option " + wrong + nearest);
  }
  return Refuse(e.what());
}

// "-" given to a command that reads files only: what it reads instead, rather than "-: does
// not exist". Empty where none is given or the command reads standard input.
std::string StdinRefusal(const CensusArguments& args) {
  if (std::find(args.inputs.begin(), args.inputs.end(), "-") == args.inputs.end()) return {};
  const std::string what = args.command == Command::kDiff
                               ? "diff reads its two sides (saved censuses, models, scene files, "
                                 "folders) from files"
                           : args.command == Command::kMerge ? "merge reads censuses from files"
                           : args.command == Command::kCut   ? "cut reads models from files"
                                                             : "";
  if (what.empty()) return {};
  return "-: kitroll " + what + ", not from standard input; a file named - is ./-";
}

}  // namespace

int ParseArguments(int argc, char** argv, CensusArguments& args) {
  const bool manPage = argc == 3 && std::string(argv[1]) == kManPageOption;
  // The page is the same on every machine: it counts no cores.
  args.jobs = manPage ? 0 : std::max(1u, std::thread::hardware_concurrency());

  CLI::App app(
      "kitroll: the census of model files, MiniHost scenes and folders, as "
      "Kitroll.dlu counts it.",
      "kitroll");
  app.require_subcommand(1, 1);
  app.footer(kExitCodes);
  app.set_version_flag("--version", std::string("kitroll ") + KIT_VERSION);
  CLI::App* census = app.add_subcommand("census", "count the objects of the inputs by base name");
  census->footer(kExitCodes);
  std::string format;  // empty: not given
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
  std::string cutFormat;
  CLI::App* cut = AddCutCommand(app, args, cutFormat);

  if (manPage) return WriteManPage(app, argv[2]);
  if (argc < 2) return Refuse("a command is needed: " + CommandList(app, "or"));
  const std::string first = argv[1];
  const bool named = !first.empty() && first[0] != '-';
  const std::vector<CLI::App*> commands =
      app.get_subcommands([&](CLI::App* sub) { return named && sub->get_name() == first; });
  if (named && commands.empty())
    return Refuse("\"" + first + "\" is no command: the commands are " + CommandList(app, "and") +
                  DidYouMean(NearestNames(first, CommandNames(app))));
  const CLI::App* command = commands.empty() ? nullptr : commands.front();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The help and the version.
    if (e.get_exit_code() == 0) return app.exit(e);
    return RefuseParse(app, command, first, argc, argv, e);
  }
  if (properties->parsed()) args.command = Command::kProperties;
  if (diff->parsed()) {
    args.command = Command::kDiff;
    args.inputs = {older, newer};
  }
  if (merge->parsed()) args.command = Command::kMerge;
  if (cut->parsed()) args.command = Command::kCut;
  if (const std::string refusal = StdinRefusal(args); !refusal.empty()) return Refuse(refusal);
  if (args.output == "-") args.output.clear();
  // The cut's text takes the place of the census's TSV, .txt and .tsv included.
  const FormatChoice chosen =
      ChooseFormat(first, cut->parsed() ? cutFormat : format, args.output,
                   census->parsed() || cut->parsed() || merge->parsed() ? kCensusFormats
                   : properties->parsed()                               ? kPropertiesFormats
                                                                        : kTableFormats);
  if (!chosen.refusal.empty()) return Refuse(chosen.refusal);
  if (!chosen.note.empty()) std::fprintf(stderr, "kitroll: %s\n", chosen.note.c_str());
  format = chosen.format;
  args.cutFormat = CutFormatNamed(format);
  args.format = format == "csv"      ? Format::kCsv
                : format == "json"   ? Format::kJson
                : format == "html"   ? Format::kHtml
                : format == "export" ? Format::kExport
                                     : Format::kTsv;
  args.explodeGroups = !noExplode;
  args.showSubgroups = !noSubgroups;
  if (args.rawCsv && args.format != Format::kCsv) return Refuse("--raw-csv is for --format csv");
  if (args.host &&
      ((args.format != Format::kTsv && args.format != Format::kExport) || args.flat || args.split))
    return Refuse(
        "--host gives the census that the module saves, as tsv or export: no --format "
        "csv|json|html, no --flat, no --split");
  if (args.byteOrderMark && args.format != Format::kCsv)
    return Refuse("--bom is for --format csv only");
  if (args.rounding.fractions != 0) {
    if (!args.rounding.step.empty())
      return Refuse("--round and --fractions both give the step: give one of them");
    if (const std::string fault = modelimport::FractionsFault(args.rounding.fractions, args.units);
        !fault.empty())
      return Refuse(fault);
  }
  if (args.host && args.rounding.Rounds())
    return Refuse("--host gives the TSV that the module saves: no --round, no --fractions");
  return -1;
}

modelimport::ImportOptions ReadingOptions(const CensusArguments& args) {
  modelimport::ImportOptions options;
  options.limits = args.limits;
  options.units = args.units;
  options.fileUnits = args.fileUnits;
  options.rounding = args.rounding;
  return options;
}

}  // namespace kitroll
