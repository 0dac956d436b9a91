/*
 * Decides whether a census depends on a length unit, and words what it says of its units.
 * MeasuresSizes is the test the rest hangs on: when it fails for both of two censuses,
 * UnitsOnlyWithSizes levels their units, and when it fails for one being made, UnitsOf leaves
 * `sizes` unset. AssumedUnitLine and PageUnits turn a SizeUnits into text.
 */
#include "census_units.h"

#include <algorithm>

#include "census_command.h"
#include "import/geometry_properties.h"

namespace kitroll {

namespace {

// Of the models whose unit was taken, those named before their count.
constexpr std::size_t kNamed = 3;

// "a.obj, b.stl, c.ac, 3 more".
std::string Named(const std::vector<std::string>& paths) {
  std::string list;
  // Five paths give the first three and then ", 2 more"; exactly three give no count.
  for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i)
    list += (i == 0 ? "" : ", ") + paths[i];
  if (paths.size() > kNamed) list += ", " + std::to_string(paths.size() - kNamed) + " more";
  return list;
}

}  // namespace

bool MeasuresSizes(const CensusSettings& settings) {
  return modelimport::IsComputedProperty(settings.nameBy) ||
         std::any_of(settings.attribs.begin(), settings.attribs.end(), [](const AttribDef& def) {
           return modelimport::IsComputedProperty(def.name);
         });
}

void UnitsOnlyWithSizes(CensusSettings& second, const CensusSettings& first) {
  // One census with sizes is enough to leave both as they are, so that a real difference of unit
  // still shows.
  if (MeasuresSizes(second) || MeasuresSizes(first)) return;
  second.units = first.units;
  second.fileUnits = first.fileUnits;
}

SizeUnits UnitsOf(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded) {
  SizeUnits units;
  units.assumed = args.fileUnits;
  units.weightInKg = !args.stock.empty();
  // Returning here leaves `assumedPaths` empty, so AssumedUnitLine has nothing to say of a census
  // without sizes.
  if (!MeasuresSizes(SettingsOf(args, attribs))) return units;
  units.sizes = args.units;
  units.rounding = args.rounding;
  // `loaded[i]` is the result for `inputs[i]`, so both lists must keep the same order.
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].loaded && loaded[i].unitAssumed) units.assumedPaths.push_back(inputs[i].path);
  return units;
}

std::string AssumedUnitLine(const SizeUnits& units) {
  if (units.assumedPaths.empty()) return {};
  const bool one = units.assumedPaths.size() == 1;
  return Named(units.assumedPaths) + (one ? ": the file names" : ": the files name") +
         " no unit; sizes take " + (one ? "it" : "them") + " as " +
         std::string(modelimport::LengthUnitWord(units.assumed)) + " (--file-units)";
}

std::string PageUnits(const SizeUnits& units) {
  if (!units.sizes) return "counts in pieces";
  std::string text =
      "counts in pieces, sizes in " + std::string(modelimport::LengthUnitWord(*units.sizes));
  if (units.rounding.Rounds())
    text += ", length, width and thickness rounded to " + units.rounding.Said() + " " +
            std::string(modelimport::LengthUnitName(*units.sizes));
  if (units.assumedPaths.empty()) return text;
  return text + "; " + Named(units.assumedPaths) +
         (units.assumedPaths.size() == 1 ? " names" : " name") + " no unit, taken as " +
         std::string(modelimport::LengthUnitWord(units.assumed)) + " (--file-units)";
}

}  // namespace kitroll
