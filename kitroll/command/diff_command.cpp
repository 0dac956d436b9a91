#include "diff_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "census_command.h"
#include "census_units.h"
#include "model_formats.h"
#include "joined_objects.h"
#include "compare/census_diff.h"
#include "output/diff_output.h"
#include "record/census_record.h"
#include "record/saved_census.h"
#include "record/size_heads.h"
#include "platform/exit_codes.h"
#include "scene/host_text.h"
#include "platform/read_file.h"

namespace kitroll {

namespace {

// As diff and git diff --exit-code have them, with the trouble apart.
constexpr int kExitDiffer = 1;
constexpr int kExitNotWritten = 3;

// One side of the diff: a saved census, or what kitroll census counts.
struct Side {
  std::string path;
  std::optional<SavedForm> saved;
  std::string bytes;        // a saved census's
  ExpandedInputs expanded;  // what is counted
  bool unnamed = false;     // a TSV census with columns that no attribute names
  // What its census was made with, where that is known: a JSON census's record, or the
  // options that count it.
  std::optional<CensusSettings> settings;
  // Each row's objects, where the side tells them: every object of a census with --split has
  // its row's texts, and a census counted here notes which objects each row counts.
  std::optional<TableObjects> objects;
};

Side Classify(const std::string& path) {
  Side side;
  side.path = path;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    side.saved = SavedFormOfName(path);
    std::string bytes, error;
    // A scene file is counted; a census in JSON is read as it is.
    if (!side.saved && IsSceneFileName(path) && platform::ReadWholeFile(path, bytes, error) &&
        IsJsonCensus(bytes)) {
      side.saved = SavedForm::kJson;
      side.bytes = std::move(bytes);
    }
  }
  if (!side.saved) side.expanded = ExpandInputs({path}, IsModelExtension);
  return side;
}

// The side's rows; false after naming what could not be read. A side counted in part is no
// side to compare, so any input that cannot be read fails it. The files that its models were
// read from are added to `read`.
bool Rows(const CensusArguments& args, const AttribTable& attribs, Side& side, OutputTable& table,
          std::vector<platform::KeptFile>& read) {
  std::string error;
  if (side.saved) {
    std::vector<std::string> names;
    for (const AttribDef& def : attribs) names.push_back(scene::HostTextToUtf8(def.name));
    const bool ok =
        (!side.bytes.empty() || platform::ReadWholeFile(side.path, side.bytes, error)) &&
        ReadSavedCensus(side.bytes, *side.saved, side.path, names, table, error, &side.settings);
    if (!ok) Say(error);
    side.unnamed = *side.saved == SavedForm::kTsv && table.columns.size() > names.size();
    if (ok && side.settings && side.settings->split) side.objects = RowsAsObjects(table);
    return ok;
  }
  LoadingReport report;
  const std::vector<LoadedInput> loaded = LoadCounted(args, attribs, side.expanded, report);
  const std::vector<platform::KeptFile> files = ReadForInputs(side.expanded.inputs, loaded);
  read.insert(read.end(), files.begin(), files.end());
  if (!report.all) return false;
  const JoinedObjects joined;
  table = LoadedRows(args, attribs, side.expanded.inputs, loaded, &joined);
  if (args.split) {
    side.objects = RowsAsObjects(table);
  } else if (!args.flat) {
    side.objects = joined.Of(table, attribs);
  }
  side.settings = SettingsOf(args, attribs);
  return true;
}

// Says how the censuses were made otherwise, where both sides say how: rows counted
// otherwise differ whatever changed. Their attributes may differ, as their columns are
// compared by name.
bool MadeAlike(const Side& before, const Side& after) {
  if (!before.settings || !after.settings) return true;
  CensusSettings old = *before.settings, now = *after.settings;
  UnitsOnlyWithSizes(now, old);
  old.attribs.clear();
  now.attribs.clear();
  const std::string differs = SettingsDifference(now, old, before.path);
  if (!differs.empty())
    Say(after.path + ": cannot be compared with " + before.path + ": " + differs);
  return differs.empty();
}

// What the side's census says of each column's unit, as its head would say it ("mm, to
// 0.5"): a saved CSV's heads, else what the census was made with where that is known; empty
// where nothing tells, as in TSV and older CSV.
std::vector<std::string> SaidUnits(const Side& side, const OutputTable& table) {
  if (side.saved == SavedForm::kCsv || !side.settings) {
    std::vector<std::string> said = table.units;
    said.resize(table.columns.size());
    return said;
  }
  SizeUnits units;
  if (MeasuresSizes(*side.settings)) units.sizes = side.settings->units;
  units.rounding = RoundingOf(*side.settings);
  std::vector<std::string> said;
  for (const std::string& column : table.columns)
    said.push_back(SplitColumnHead(ColumnHead(column, &units)).said);
  return said;
}

// Says where a column of one name is in other units, or rounded otherwise, on the two sides,
// where both tell: their numbers cannot be compared.
bool UnitsAlike(const Side& before, const OutputTable& old, const Side& after,
                const OutputTable& now) {
  const std::vector<std::string> was = SaidUnits(before, old), is = SaidUnits(after, now);
  for (std::size_t a = 0; a < now.columns.size(); ++a)
    for (std::size_t b = 0; b < old.columns.size(); ++b)
      if (now.columns[a] == old.columns[b] && !is[a].empty() && !was[b].empty() &&
          is[a] != was[b]) {
        Say(after.path + ": cannot be compared with " + before.path + ": its " + now.columns[a] +
            " is in (" + is[a] + "), " + before.path + "'s in (" + was[b] + ")");
        return false;
      }
  return true;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

int RunDiff(const CensusArguments& args) {
  std::vector<Side> sides{Classify(args.inputs[0]), Classify(args.inputs[1])};
  std::vector<Input> kept;
  for (const Side& side : sides) {
    if (side.saved) kept.push_back({side.path, false});
    kept.insert(kept.end(), side.expanded.inputs.begin(), side.expanded.inputs.end());
  }
  if (TargetRefused(args.output, KeptFiles(args, kept))) return platform::kExitBadArguments;
  AttribTable attribs;
  if (const int code = ReadAttributeTable(args, attribs); code >= 0) return code;
  OutputTable before, after;
  std::vector<platform::KeptFile> read;
  if (!Rows(args, attribs, sides[0], before, read) || !Rows(args, attribs, sides[1], after, read) ||
      !MadeAlike(sides[0], sides[1]) || !UnitsAlike(sides[0], before, sides[1], after))
    return platform::kExitUnreadable;
  if (TargetRefused(args.output, read)) return platform::kExitBadArguments;

  const CensusDiff diff =
      DiffCensuses(before, after, sides[0].objects ? &*sides[0].objects : nullptr,
                   sides[1].objects ? &*sides[1].objects : nullptr);
  if (!diff.onlyBefore.empty())
    Say("columns only in " + sides[0].path + ": " + Listed(diff.onlyBefore));
  if (!diff.onlyAfter.empty())
    Say("columns only in " + sides[1].path + ": " + Listed(diff.onlyAfter));
  if ((!diff.onlyBefore.empty() || !diff.onlyAfter.empty()) &&
      (sides[0].unnamed || sides[1].unnamed))
    Say("a census in TSV has no header: --attributes or --columns name its columns");
  // Rows whose objects differ show the first's texts, and only those can be compared.
  for (const Side& side : sides)
    if (!side.objects && !diff.shared.empty())
      Say(side.path +
          ": a row shows only its first object's texts: its other objects are not compared "
          "(--split compares every object)");
  std::string error;
  if (!platform::WriteOutput(args.output, RenderDiff(diff, args.format, args.all, !args.rawCsv),
                             error)) {
    Say(error);
    return kExitNotWritten;
  }
  return diff.Differs() ? kExitDiffer : platform::kExitDone;
}

}  // namespace kitroll
