#pragma once

// The units of a census: whether it measures sizes, the models whose sizes took --file-units
// and how the census says so, and which censuses may be folded or compared as one.

#include <string>
#include <vector>

#include "arguments.h"
#include "inputs.h"
#include "load_inputs.h"
#include "record/census_record.h"
#include "record/size_units.h"

namespace kitroll {

// Whether a census so made measures sizes: a column, or the name, is a property computed
// from the geometry.
bool MeasuresSizes(const CensusSettings& settings);

// Where neither census measures sizes, gives `second` the units of `first`, so that
// SettingsDifference says nothing of them: a census without sizes is the same in any unit.
void UnitsOnlyWithSizes(CensusSettings& second, const CensusSettings& first);

// What the census of the loaded inputs with `args` and the table says of its units.
SizeUnits UnitsOf(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded);

// One line for stderr naming the first few models whose sizes took --file-units, then how
// many more; empty where there are none.
std::string AssumedUnitLine(const SizeUnits& units);

// What the page's numbers are in: counts, the sizes' unit where there are sizes, and the
// models whose unit was taken.
std::string PageUnits(const SizeUnits& units);

}  // namespace kitroll
