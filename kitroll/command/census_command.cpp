#include "census_command.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "attrib_split.h"
#include "census_run.h"
#include "command_steps.h"
#include "host_run.h"
#include "import/attrib_text.h"
#include "inputs.h"
#include "load_inputs.h"
#include "model_formats.h"
#include "output/shape_index.h"
#include "output_file.h"
#include "scene/exit_codes.h"

namespace kitroll {

namespace {

std::vector<KeptFile> KeptFiles(const CensusArguments& args, const std::vector<Input>& inputs) {
  std::vector<KeptFile> kept = KeptInputs(inputs);
  if (!args.attributes.empty()) kept.push_back({args.attributes, "the attribute file"});
  return kept;
}

OutputOptions RenderOptions(const CensusArguments& args, const PageFacts* page,
                            const std::vector<Refusal>* refused) {
  // Without exploded groups the module disables "Display Subgroups" unchecked.
  return {args.format, args.ignoreAttributes, args.showSubgroups && args.explodeGroups,
          page,        args.byteOrderMark,    refused};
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

// The one census of every loaded input in one scene.
bool MergedCensus(const CensusArguments& args, const AttribTable& attribs,
                  std::vector<LoadedInput>& loaded, const std::string& shownName,
                  const OutputOptions& render, std::string& bytes, std::string& error) {
  const minihost::Scene scene = MergeLoaded(loaded);
  if (args.host) {
    HostOptions options = HostOptionsOf(args, attribs);
    options.shownName = shownName;
    return HostCensus(scene, options, bytes, error);
  }
  const std::vector<INode*> selection = SelectAll(scene);
  if (args.flat) {
    const CensusTable table = FlatCensus(selection.data(), selection.size(), args.explodeGroups);
    bytes = RenderCensus(table, attribs, render);
  } else {
    const AttribTextSplit split(attribs);
    const CensusCollector census = CountSelection(
        selection, args.explodeGroups, args.ignoreAttributes, args.split ? &split : nullptr);
    bytes = RenderCensus(census.table, attribs, render);
  }
  return true;
}

// Each loaded input's census under its path.
std::string PerFileCensus(const CensusArguments& args, const AttribTable& attribs,
                          const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                          const OutputOptions& render) {
  std::vector<CensusTable> tables;
  tables.reserve(loaded.size());
  std::vector<FileCensus> files;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (!loaded[i].loaded) continue;
    const std::vector<INode*> selection = SelectAll(loaded[i].scene);
    if (args.flat) {
      tables.push_back(FlatCensus(selection.data(), selection.size(), args.explodeGroups));
    } else {
      const AttribTextSplit split(attribs);
      tables.push_back(CountSelection(selection, args.explodeGroups, args.ignoreAttributes,
                                      args.split ? &split : nullptr)
                           .table);
    }
    files.push_back({inputs[i].path, &tables.back()});
  }
  return RenderPerFile(files, attribs, render);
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
    bytes += (first ? "" : "\r\n") + inputs[i].path + "\r\n" + tsv;
    first = false;
  }
  return true;
}

}  // namespace

int RunCensus(const CensusArguments& args) {
  const ExpandedInputs expanded = ExpandInputs(args.inputs, IsModelExtension);
  if (TargetRefused(args.output, KeptFiles(args, expanded.inputs)))
    return minihost::kExitBadArguments;
  AttribTable attribs;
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

  minihost::ImportOptions importOptions;
  importOptions.limits = args.limits;
  importOptions.attributes = attribs;
  importOptions.shapes = args.format == Format::kHtml;
  std::vector<LoadedInput> loaded = LoadExpanded(expanded, importOptions, args.jobs);
  const LoadingReport report = ReportLoading(expanded, loaded);
  if (report.loaded == 0) return minihost::kExitUnreadable;
  ShapeIndex shapes;
  if (importOptions.shapes) TakeShapes(expanded.inputs, loaded, shapes);
  const PageFacts page{args.inputs, Today(), "counts in pieces", &shapes};
  const OutputOptions render = RenderOptions(args, &page, &report.refused);

  std::string bytes;
  bool made = true;
  if (args.perFile && args.host) {
    made = HostPerFileCensus(args, attribs, expanded.inputs, loaded, bytes, error);
  } else if (args.perFile) {
    bytes = PerFileCensus(args, attribs, expanded.inputs, loaded, render);
  } else {
    const std::string shownName = expanded.inputs.size() == 1 ? expanded.inputs[0].path : "";
    made = MergedCensus(args, attribs, loaded, shownName, render, bytes, error);
  }
  if (!made) {
    Say(error);
    return minihost::kExitFailedCommand;
  }
  if (!WriteOutput(args.output, bytes, error)) {
    Say(error);
    return minihost::kExitFailedCommand;
  }
  return report.all ? minihost::kExitDone : minihost::kExitUnreadable;
}

}  // namespace kitroll
