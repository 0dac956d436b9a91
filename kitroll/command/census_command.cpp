#include "census_command.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "attrib_split.h"
#include "census_run.h"
#include "census_units.h"
#include "command_steps.h"
#include "copy_names.h"
#include "host_run.h"
#include "import/attrib_text.h"
#include "import/loose_names.h"
#include "inputs.h"
#include "load_inputs.h"
#include "model_formats.h"
#include "name_check.h"
#include "output/shape_index.h"
#include "stdin_input.h"
#include "scene/exit_codes.h"
#include "scene/output_file.h"

namespace kitroll {

namespace {

OutputOptions RenderOptions(const CensusArguments& args, const PageFacts* page = nullptr,
                            const std::vector<Refusal>* refused = nullptr,
                            const SizeUnits* units = nullptr) {
  // Without exploded groups the module disables "Display Subgroups" unchecked.
  return {args.format,
          args.ignoreAttributes,
          args.showSubgroups && args.explodeGroups,
          page,
          args.rawCsv,
          args.byteOrderMark,
          refused,
          units};
}

// Today in the local time zone, as 2026-11-02.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16] = "";
  if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// What a page's pictures are drawn from: each loaded model's nodes, taken in before the
// inputs' scenes are merged.
void TakeShapes(const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                ShapeIndex& shapes) {
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (!loaded[i].loaded) continue;
    if (inputs[i].sceneFile) {
      shapes.AddSceneFile(loaded[i].scene);
    } else {
      shapes.AddModel(loaded[i].scene);
    }
  }
}

HostOptions HostOptionsOf(const CensusArguments& args, const AttribTable& attribs) {
  HostOptions options;
  options.attributes = args.attributes;
  if (!args.columns.empty()) options.columns = attribs;
  options.explodeGroups = args.explodeGroups;
  options.ignoreAttributes = args.ignoreAttributes;
  options.showSubgroups = args.showSubgroups;
  return options;
}

// Each loaded input's selection under its path, in input order.
std::vector<CountedInput> Selections(const std::vector<Input>& inputs,
                                     const std::vector<LoadedInput>& loaded) {
  std::vector<CountedInput> counted;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].loaded)
      counted.push_back({inputs[i].path, SelectAll(loaded[i].scene), loaded[i].unitAssumed});
  return counted;
}

// `merging`, a split that merges all that the census does, stands in for none.
CensusTable Count(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<INode*>& selection, const CensusSplit* merging = nullptr) {
  if (args.flat) return FlatCensus(selection.data(), selection.size(), args.explodeGroups);
  const AttribTextSplit split(attribs);
  return CountSelection(selection, args.explodeGroups, args.ignoreAttributes,
                        args.split ? &split : merging)
      .table;
}

// The selections one after the other: the selection of one scene that holds the inputs'
// nodes in input order.
std::vector<INode*> Joined(const std::vector<CountedInput>& counted) {
  std::vector<INode*> selection;
  for (const CountedInput& input : counted)
    selection.insert(selection.end(), input.selection.begin(), input.selection.end());
  return selection;
}

// The one census of every loaded input in one scene.
bool MergedCensus(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, std::vector<LoadedInput>& loaded,
                  const OutputOptions& render, std::string& bytes, std::string& error) {
  if (args.host) {
    HostOptions options = HostOptionsOf(args, attribs);
    options.shownName = inputs.size() == 1 ? inputs[0].path : "";
    return HostCensus(MergeLoaded(loaded), options, bytes, error);
  }
  const CensusRecord record{SettingsOf(args, attribs), Selections(inputs, loaded)};
  bytes = RenderCensus(Count(args, attribs, Joined(record.inputs)), attribs, render, &record);
  return true;
}

// Each loaded input's census under its path.
std::string PerFileCensus(const CensusArguments& args, const AttribTable& attribs,
                          const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                          const OutputOptions& render) {
  const CensusRecord record{SettingsOf(args, attribs), Selections(inputs, loaded)};
  std::vector<CensusTable> tables;
  tables.reserve(record.inputs.size());
  std::vector<FileCensus> files;
  for (const CountedInput& input : record.inputs) {
    tables.push_back(Count(args, attribs, input.selection));
    files.push_back({input.path, &tables.back()});
  }
  return RenderPerFile(files, attribs, render, &record);
}

// Each loaded input's census by the module, one host run each, laid out as RenderPerFile
// lays out TSV: the path, the census, a blank line between files.
bool HostPerFileCensus(const CensusArguments& args, const AttribTable& attribs,
                       const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                       std::string& bytes, std::string& error) {
  HostOptions options = HostOptionsOf(args, attribs);
  bool first = true;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (!loaded[i].loaded) continue;
    options.shownName = inputs[i].path;
    std::string tsv;
    if (!HostCensus(loaded[i].scene, options, tsv, error)) return false;
    bytes += (first ? "" : "\r\n") + TsvPath(inputs[i].path) + "\r\n" + tsv;
    first = false;
  }
  return true;
}

}  // namespace

CensusSettings SettingsOf(const CensusArguments& args, const AttribTable& attribs) {
  return {args.explodeGroups, args.showSubgroups, args.ignoreAttributes, args.split,
          args.flat,          args.looseNames,    args.nameBy,           attribs,
          args.units,         args.fileUnits};
}

std::vector<minihost::KeptFile> KeptFiles(const CensusArguments& args,
                                          const std::vector<Input>& inputs) {
  std::vector<minihost::KeptFile> kept = KeptInputs(inputs);
  if (!args.attributes.empty()) kept.push_back({args.attributes, "the attribute file"});
  return kept;
}

bool RenderLoaded(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, std::vector<LoadedInput>& loaded,
                  std::string& bytes, std::string& error, const PageFacts* page,
                  const std::vector<Refusal>* refused) {
  if (args.perFile && args.host)
    return HostPerFileCensus(args, attribs, inputs, loaded, bytes, error);
  const SizeUnits units = UnitsOf(args, attribs, inputs, loaded);
  const OutputOptions render = RenderOptions(args, page, refused, &units);
  if (args.perFile) {
    bytes = PerFileCensus(args, attribs, inputs, loaded, render);
    return true;
  }
  return MergedCensus(args, attribs, inputs, loaded, render, bytes, error);
}

OutputTable LoadedRows(const CensusArguments& args, const AttribTable& attribs,
                       const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                       const CensusSplit* merging) {
  return CensusRows(Count(args, attribs, Joined(Selections(inputs, loaded)), merging), attribs,
                    RenderOptions(args));
}

int ReadAttributeTable(const CensusArguments& args, AttribTable& attribs) {
  std::string error;
  if (!args.columns.empty() && !minihost::ColumnsTable(args.columns, attribs, error)) {
    std::fprintf(stderr, "kitroll: %s\nRun with --help for more information.\n", error.c_str());
    return minihost::kExitBadArguments;
  }
  if (!args.attributes.empty()) {
    std::vector<std::string> notes;
    const bool read = minihost::ReadCheckedAttribFile(args.attributes, attribs, notes, error);
    for (const std::string& note : notes) Say(note);
    if (!read) {
      Say(error);
      return minihost::kExitUnreadable;
    }
  }
  return -1;
}

std::vector<LoadedInput> LoadCounted(const CensusArguments& args, const AttribTable& attribs,
                                     const ExpandedInputs& expanded, LoadingReport& report) {
  minihost::ImportOptions importOptions = ReadingOptions(args);
  importOptions.attributes = attribs;
  importOptions.shapes = args.format == Format::kHtml;
  importOptions.nameBy = args.nameBy;
  std::vector<LoadedInput> loaded =
      LoadExpanded(expanded, importOptions, args.jobs, args.readersMegabytes, report);
  if (const std::string line = AssumedUnitLine(UnitsOf(args, attribs, expanded.inputs, loaded));
      !line.empty())
    Say(line);
  const std::vector<std::string> unknown =
      UnknownNameLines(attribs, args.nameBy, expanded.inputs, loaded);
  for (const std::string& line : unknown) Say(line);
  report.unknownNames = unknown.size();
  if (!args.nameBy.empty())
    for (std::size_t i = 0; i < loaded.size(); ++i)
      if (loaded[i].loaded && expanded.inputs[i].sceneFile)
        Say(expanded.inputs[i].path +
            ": a scene file has no model properties to name its nodes by: they keep their names");
  if (!args.looseNames)
    if (const std::string line = CopyNamesLine(loaded); !line.empty()) Say(line);
  // Renamed in the scenes themselves, so that the module counts them as kitroll does.
  if (args.looseNames)
    for (LoadedInput& input : loaded) minihost::LoosenNames(input.scene);
  return loaded;
}

int RunCensus(const CensusArguments& args) {
  ExpandedInputs expanded = ExpandInputs(args.inputs, IsModelExtension);
  StdinInput stdinInput;
  if (const int code = stdinInput.Take(expanded, args.stdinFormat, args.limits.megabytes);
      code >= 0)
    return code;
  if (TargetRefused(args.output, KeptFiles(args, expanded.inputs)))
    return minihost::kExitBadArguments;
  AttribTable attribs;
  if (const int code = ReadAttributeTable(args, attribs); code >= 0) return code;
  LoadingReport report;
  std::vector<LoadedInput> loaded = LoadCounted(args, attribs, expanded, report);
  if (TargetRefused(args.output, ReadForInputs(expanded.inputs, loaded)))
    return minihost::kExitBadArguments;
  if (report.loaded == 0) return minihost::kExitUnreadable;
  if (args.strict && report.unknownNames != 0) return minihost::kExitBadArguments;

  ShapeIndex shapes;
  if (args.format == Format::kHtml) TakeShapes(expanded.inputs, loaded, shapes);
  const PageFacts page{args.inputs, Today(),
                       PageUnits(UnitsOf(args, attribs, expanded.inputs, loaded)), &shapes};
  std::string error;
  std::string bytes;
  if (!RenderLoaded(args, attribs, expanded.inputs, loaded, bytes, error, &page, &report.refused)) {
    Say(error);
    return minihost::kExitFailedCommand;
  }
  for (LoadedInput& input : loaded) KeepToTheEnd(std::move(input.scene));
  if (!minihost::WriteOutput(args.output, bytes, error)) {
    Say(error);
    return minihost::kExitFailedCommand;
  }
  return report.all ? minihost::kExitDone : minihost::kExitUnreadable;
}

}  // namespace kitroll
