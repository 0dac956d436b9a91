/*
 * Runs a cut from arguments to exit code: checks the target, reads the stock, loads the models,
 * plans the cuts and writes the report. The table from PartLookups goes both to the import, as the
 * attributes to look up, and to PartsOf, which reads them back, so both need the same table. The
 * target is checked before the stock and models are read, and again once the files opened for the
 * models are known.
 */
#include "cut_command.h"

#include <string>
#include <vector>

#include "census_run.h"
#include "command_steps.h"
#include "cut_parts.h"
#include "naming/loose_names.h"
#include "inputs.h"
#include "load_inputs.h"
#include "model_formats.h"
#include "output/cut_report.h"
#include "platform/exit_codes.h"
#include "platform/output_file.h"
#include "stock_file.h"

namespace kitroll {

namespace {

// The inputs loaded with the lookups that make parts of their nodes, measured in millimetres
// as the cut works in them, each input's warnings and failure said.
std::vector<LoadedInput> LoadParts(const CensusArguments& args, const AttribTable& lookups,
                                   const ExpandedInputs& expanded, LoadingReport& report) {
  modelimport::ImportOptions options = ReadingOptions(args);
  // Overrides the unit from ReadingOptions; `args.units` comes back in RunCut only for the report,
  // as its name and its length in millimetres.
  options.units = modelimport::LengthUnit::kMillimetre;
  options.attributes = lookups;
  options.nameBy = args.nameBy;
  std::vector<LoadedInput> loaded =
      LoadExpanded(expanded, options, args.jobs, args.readersMegabytes, report);
  // Names are loosened before PartsOf runs, because a part takes its name from its node at that
  // point.
  if (args.looseNames)
    for (LoadedInput& input : loaded) naming::LoosenNames(input.scene);
  return loaded;
}

// Gathers the nodes of all loaded inputs into one selection, in input order, so that they are
// planned together against one stock. The nodes belong to the scenes in `loaded`, which must stay
// in place until the parts are made.
std::vector<cut::Part> PartsOf(const std::vector<LoadedInput>& loaded, const AttribTable& lookups) {
  std::vector<INode*> selection;
  for (const LoadedInput& input : loaded) {
    if (!input.loaded) continue;
    const std::vector<INode*> nodes = SelectAll(input.scene);
    selection.insert(selection.end(), nodes.begin(), nodes.end());
  }
  return CutParts(selection, lookups);
}

}  // namespace

int RunCut(const CensusArguments& args) {
  const ExpandedInputs expanded = ExpandInputs(args.inputs, IsModelExtension);
  std::vector<platform::KeptFile> kept = KeptInputs(expanded.inputs);
  kept.push_back({args.stock, "the stock file"});
  if (TargetRefused(args.output, kept)) return platform::kExitBadArguments;
  std::vector<cut::StockItem> stock;
  if (!ReadStockFile(args, stock)) return platform::kExitUnreadable;
  AttribTable lookups;
  std::string error;
  if (!PartLookups(args.materialBy, lookups, error)) {
    Say(error);
    return platform::kExitBadArguments;
  }
  LoadingReport report;
  std::vector<LoadedInput> loaded = LoadParts(args, lookups, expanded, report);
  if (TargetRefused(args.output, ReadForInputs(expanded.inputs, loaded)))
    return platform::kExitBadArguments;
  // Only a run without a single loaded model stops here; a partial load is still cut, and
  // `report.all` tells of it at the end.
  if (report.loaded == 0) return platform::kExitUnreadable;

  const std::vector<cut::Part> parts = PartsOf(loaded, lookups);
  const cut::CutResult result = cut::PlanCuts(parts, stock);
  const CutReport cutReport{parts,
                            stock,
                            result,
                            args.inputs,
                            args.stock,
                            modelimport::MillimetresPer(args.units),
                            std::string(modelimport::LengthUnitName(args.units))};
  for (const UnplacedLine& u : UnplacedLines(cutReport))
    if (u.fitsNowhere) Say(std::to_string(u.count) + " x " + u.name + " not cut: " + u.reason);
  const std::string bytes = RenderCut(cutReport, args.cutFormat);
  // The scenes may be moved out only now that the parts have been made from their nodes.
  for (LoadedInput& input : loaded) KeepToTheEnd(std::move(input.scene));
  if (!platform::WriteOutput(args.output, bytes, error)) {
    Say(error);
    return platform::kExitFailedCommand;
  }
  // An unread input outranks a part that fits nowhere: with both, the code is kExitUnreadable,
  // although the report was written.
  if (!report.all) return platform::kExitUnreadable;
  return result.FitsNowhere() ? kExitNotCut : platform::kExitDone;
}

}  // namespace kitroll
