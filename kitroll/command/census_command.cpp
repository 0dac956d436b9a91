#include "census_command.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "attrib/attrib_store.h"
#include "attrib_split.h"
#include "census_run.h"
#include "census_units.h"
#include "command_steps.h"
#include "copy_names.h"
#include "host_run.h"
#include "options/attribute_options.h"
#include "naming/loose_names.h"
#include "inputs.h"
#include "load_inputs.h"
#include "model_formats.h"
#include "name_check.h"
#include "rows/census_rows.h"
#include "rows/flat_census.h"
#include "rows/row_notes.h"
#include "rows/row_objects.h"
#include "output/shape_index.h"
#include "output/tsv_output.h"
#include "rows/sorted_rows.h"
#include "stdin_input.h"
#include "platform/exit_codes.h"
#include "platform/output_file.h"
#include "stock_file.h"
#include "weight_column.h"

namespace kitroll {

namespace {

OutputOptions RenderOptions(const CensusArguments& args, const PageFacts* page = nullptr,
                            const std::vector<Refusal>* refused = nullptr,
                            const SizeUnits* units = nullptr,
                            const std::vector<SortKey>* sort = nullptr) {
  // Without exploded groups the module disables "Display Subgroups" unchecked.
  return {args.format,
          args.ignoreAttributes,
          args.showSubgroups && args.explodeGroups,
          page,
          args.rawCsv,
          args.byteOrderMark,
          refused,
          units,
          sort};
}

// The columns that a census shows.
AttribTable Shown(const CensusArguments& args, const AttribTable& attribs) {
  return args.ignoreAttributes ? AttribTable{} : attribs;
}

// The --sort keys; none when they name no column, which RunCensus and RunMerge refuse first.
std::vector<SortKey> SortKeys(const CensusArguments& args, const AttribTable& attribs) {
  std::vector<SortKey> keys;
  std::string error;
  if (!args.sort.empty() && !ParseSort(args.sort, Shown(args, attribs), keys, error)) keys.clear();
  return keys;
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

// Whether a name or a shown text in `scene` holds a control character: the module's export
// holds it as it is, where it may break the export's lines and fields.
bool HoldsControlText(const scene::Scene& scene, const AttribTable& shown) {
  const auto control = [](std::string_view text) { return TsvPath(std::string(text)) != text; };
  bool found = false;
  scene.ForEach([&](scene::SceneNode& node, int) {
    found = found || control(node.Name());
    for (const AttribDef& def : shown)
      if (const std::optional<std::string_view> text = ViewAttribText(&node, def.id))
        found = found || control(*text);
  });
  return found;
}

// The module's census of `scene` as `args.format` asks: the bytes that it saves, or these
// as kitroll's TSV, which the export can only be read as where no control character breaks
// its lines and fields.
bool HostCensusAs(const CensusArguments& args, const AttribTable& attribs,
                  const scene::Scene& scene, const HostOptions& options, std::string& bytes,
                  std::string& error) {
  const bool exported = args.format == Format::kExport;
  if (!exported && HoldsControlText(scene, Shown(args, attribs))) {
    error =
        "a name or text holds a control character, which the module's census holds as it "
        "is, so that its lines and fields cannot be told apart: --format export gives "
        "its bytes";
    return false;
  }
  if (!HostCensus(scene, options, bytes, error)) return false;
  if (!exported) bytes = ExportAsTsv(bytes);
  return true;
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

// The selections one after the other: the selection of one scene that holds the inputs'
// nodes in input order.
std::vector<INode*> Joined(const CountedInput* inputs, std::size_t count) {
  std::vector<INode*> selection;
  for (std::size_t i = 0; i < count; ++i)
    selection.insert(selection.end(), inputs[i].selection.begin(), inputs[i].selection.end());
  return selection;
}

// The census of the inputs' selections one after the other and, when `objects` is given,
// what each of its entries holds.
// `merging`, a split that merges all that the census does, stands in for none.
CensusTable Count(const CensusArguments& args, const AttribTable& attribs,
                  const CountedInput* inputs, std::size_t count,
                  std::vector<RowObjects>* objects = nullptr,
                  const CensusSplit* merging = nullptr) {
  const std::vector<INode*> selection = Joined(inputs, count);
  const AttribTextSplit split(attribs);
  const CensusSplit* splitting = args.split ? &split : nullptr;
  if (args.flat) {
    CensusTable table =
        FlatCensus(selection.data(), selection.size(), args.explodeGroups, splitting, objects);
    SortEntries(table, Shown(args, attribs), SortKeys(args, attribs), objects);
    return table;
  }
  const CensusSplit* kept = splitting != nullptr ? splitting : merging;
  if (objects == nullptr)
    return CountSelection(selection, args.explodeGroups, args.ignoreAttributes, kept).table;
  CensusCollector collector = NewCollector(args.explodeGroups, args.ignoreAttributes, kept);
  return CountObjects(collector, inputs, count, Shown(args, attribs), *objects);
}

// Each entry's objects as the outputs take them: none where they are not known.
const std::vector<RowObjects>* Known(const CensusTable& table,
                                     const std::vector<RowObjects>& objects) {
  return objects.size() == table.size() ? &objects : nullptr;
}

void SayNotes(const OutputTable& rows) {
  for (const std::string& line : NoteLines(rows)) Say(line);
}

// The one census of every loaded input in one scene.
bool MergedCensus(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, std::vector<LoadedInput>& loaded,
                  const OutputOptions& render, std::string& bytes, std::string& error) {
  if (args.host) {
    HostOptions options = HostOptionsOf(args, attribs);
    options.shownName = inputs.size() == 1 ? inputs[0].path : "";
    return HostCensusAs(args, attribs, MergeLoaded(loaded), options, bytes, error);
  }
  const CensusRecord record{SettingsOf(args, attribs), Selections(inputs, loaded)};
  std::vector<RowObjects> objects;
  const CensusTable table =
      Count(args, attribs, record.inputs.data(), record.inputs.size(), &objects);
  bytes = RenderCensus(table, attribs, render, &record, Known(table, objects));
  if (Known(table, objects) != nullptr) SayNotes(NotedRows(table, objects, attribs, render.Rows()));
  return true;
}

// Each loaded input's census under its path.
std::string PerFileCensus(const CensusArguments& args, const AttribTable& attribs,
                          const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                          const OutputOptions& render) {
  const CensusRecord record{SettingsOf(args, attribs), Selections(inputs, loaded)};
  std::vector<CensusTable> tables;
  std::vector<std::vector<RowObjects>> objects(record.inputs.size());
  tables.reserve(record.inputs.size());
  std::vector<FileCensus> files;
  std::vector<const CensusTable*> censuses;
  std::vector<const std::vector<RowObjects>*> known;
  for (std::size_t i = 0; i < record.inputs.size(); ++i) {
    tables.push_back(Count(args, attribs, &record.inputs[i], 1, &objects[i]));
    censuses.push_back(&tables.back());
    known.push_back(Known(tables.back(), objects[i]));
    files.push_back({record.inputs[i].path, &tables.back(), known.back()});
  }
  SayNotes(UnionRows(censuses, attribs, render.Rows(), known));
  return RenderPerFile(files, attribs, render, &record);
}

// Each loaded input's census by the module, one host run each, laid out as RenderPerFile
// lays out TSV and the export.
bool HostPerFileCensus(const CensusArguments& args, const AttribTable& attribs,
                       const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                       std::string& bytes, std::string& error) {
  HostOptions options = HostOptionsOf(args, attribs);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (!loaded[i].loaded) continue;
    options.shownName = inputs[i].path;
    std::string census;
    if (!HostCensusAs(args, attribs, loaded[i].scene, options, census, error)) return false;
    AppendFileCensus(bytes, inputs[i].path, census, args.format == Format::kExport);
  }
  return true;
}

}  // namespace

CensusSettings SettingsOf(const CensusArguments& args, const AttribTable& attribs) {
  return {args.explodeGroups,
          args.showSubgroups,
          args.ignoreAttributes,
          args.split,
          args.flat,
          args.looseNames,
          args.nameBy,
          args.sort,
          attribs,
          args.units,
          args.fileUnits,
          args.rounding.Said(),
          args.rounding.fractions != 0};
}

std::vector<platform::KeptFile> KeptFiles(const CensusArguments& args,
                                          const std::vector<Input>& inputs) {
  std::vector<platform::KeptFile> kept = KeptInputs(inputs);
  if (!args.attributes.empty()) kept.push_back({args.attributes, "the attribute file"});
  if (!args.stock.empty()) kept.push_back({args.stock, "the stock file"});
  return kept;
}

bool RenderLoaded(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, std::vector<LoadedInput>& loaded,
                  std::string& bytes, std::string& error, const PageFacts* page,
                  const std::vector<Refusal>* refused) {
  if (args.perFile && args.host)
    return HostPerFileCensus(args, attribs, inputs, loaded, bytes, error);
  const SizeUnits units = UnitsOf(args, attribs, inputs, loaded);
  const std::vector<SortKey> sort = SortKeys(args, attribs);
  const OutputOptions render = RenderOptions(args, page, refused, &units, &sort);
  if (args.perFile) {
    bytes = PerFileCensus(args, attribs, inputs, loaded, render);
    return true;
  }
  return MergedCensus(args, attribs, inputs, loaded, render, bytes, error);
}

OutputTable LoadedRows(const CensusArguments& args, const AttribTable& attribs,
                       const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                       const CensusSplit* merging) {
  const std::vector<CountedInput> counted = Selections(inputs, loaded);
  return CensusRows(Count(args, attribs, counted.data(), counted.size(), nullptr, merging), attribs,
                    RenderOptions(args).Rows());
}

std::string SortFault(const CensusArguments& args, const AttribTable& attribs) {
  if (args.sort.empty()) return {};
  if (!args.flat) return "--sort is for --flat, whose rows are not nested in groups";
  std::vector<SortKey> keys;
  std::string error;
  ParseSort(args.sort, Shown(args, attribs), keys, error);
  return error;
}

int ReadAttributeTable(const CensusArguments& args, AttribTable& attribs) {
  return options::LoadAttributeTable("kitroll", args.attributes, args.columns, attribs);
}

std::vector<LoadedInput> LoadCounted(const CensusArguments& args, const AttribTable& attribs,
                                     const ExpandedInputs& expanded, LoadingReport& report) {
  modelimport::ImportOptions importOptions = ReadingOptions(args);
  importOptions.attributes = WeightLookups(args, attribs);
  importOptions.shapes = args.format == Format::kHtml;
  importOptions.nameBy = args.nameBy;
  std::vector<LoadedInput> loaded =
      LoadExpanded(expanded, importOptions, args.jobs, args.readersMegabytes, report);
  if (const std::string line = AssumedUnitLine(UnitsOf(args, attribs, expanded.inputs, loaded));
      !line.empty())
    Say(line);
  const std::vector<std::string> unknown =
      UnknownNameLines(ModelColumns(args, attribs), args.nameBy, expanded.inputs, loaded);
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
    for (LoadedInput& input : loaded) naming::LoosenNames(input.scene);
  return loaded;
}

PageFacts PageFactsOf(const CensusArguments& args, const AttribTable& attribs,
                      const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                      const ShapeIndex* shapes) {
  const SizeUnits units = UnitsOf(args, attribs, inputs, loaded);
  return PageFacts{args.inputs, Today(), PageUnits(units), shapes, {}, !args.stock.empty()};
}

int RunCensus(const CensusArguments& args) {
  ExpandedInputs expanded = ExpandInputs(args.inputs, IsModelExtension);
  StdinInput stdinInput;
  if (const int code = stdinInput.Take(expanded, args.stdinFormat, args.limits.megabytes);
      code >= 0)
    return code;
  if (TargetRefused(args.output, KeptFiles(args, expanded.inputs)))
    return platform::kExitBadArguments;
  AttribTable attribs;
  if (const int code = ReadAttributeTable(args, attribs); code >= 0) return code;
  if (const std::string fault = SortFault(args, attribs); !fault.empty()) {
    std::fprintf(stderr, "kitroll: %s\nRun with --help for more information.\n", fault.c_str());
    return platform::kExitBadArguments;
  }
  std::vector<cut::StockItem> stock;
  if (!args.stock.empty() && !ReadStockFile(args, stock)) return platform::kExitUnreadable;
  LoadingReport report;
  std::vector<LoadedInput> loaded = LoadCounted(args, attribs, expanded, report);
  if (!args.stock.empty()) FillWeights(args, attribs, stock, loaded);
  if (TargetRefused(args.output, ReadForInputs(expanded.inputs, loaded)))
    return platform::kExitBadArguments;
  if (report.loaded == 0) return platform::kExitUnreadable;
  if (args.strict && report.unknownNames != 0) return platform::kExitBadArguments;

  ShapeIndex shapes;
  if (args.format == Format::kHtml) TakeShapes(expanded.inputs, loaded, shapes);
  const SizeUnits units = UnitsOf(args, attribs, expanded.inputs, loaded);
  // TSV and the export have no heads to say it in.
  if ((args.format == Format::kTsv || args.format == Format::kExport) && units.sizes &&
      units.rounding.Rounds())
    Say("length, width, thickness and size are rounded to " + units.rounding.Said() + " " +
        std::string(modelimport::LengthUnitName(*units.sizes)) +
        "; the TSV does not say so (CSV, JSON and the page do)");
  const PageFacts page = PageFactsOf(args, attribs, expanded.inputs, loaded, &shapes);
  std::string error;
  std::string bytes;
  if (!RenderLoaded(args, attribs, expanded.inputs, loaded, bytes, error, &page, &report.refused)) {
    Say(error);
    return platform::kExitFailedCommand;
  }
  for (LoadedInput& input : loaded) KeepToTheEnd(std::move(input.scene));
  if (!platform::WriteOutput(args.output, bytes, error)) {
    Say(error);
    return platform::kExitFailedCommand;
  }
  return report.all ? platform::kExitDone : platform::kExitUnreadable;
}

}  // namespace kitroll
