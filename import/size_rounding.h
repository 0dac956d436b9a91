#pragma once

// What a workshop's list rounds the sizes from the geometry to (--round, --fractions): a
// step in the output unit, or inches as whole and fraction.

#include <optional>
#include <string>
#include <string_view>

#include "import/length_units.h"

namespace modelimport {

struct SizeRounding {
  std::string step;        // as given, "0.5" or "1/16"; empty: no step
  double value = 0;        // the step in the output unit
  int decimals = 0;        // the decimals that write each multiple of the step exactly
  unsigned fractions = 0;  // inches as whole and N-ths, reduced; 0: none

  bool Rounds() const { return !step.empty() || fractions != 0; }
  // What the sizes are rounded to, as the outputs say it: "0.5", "1/32"; empty: not rounded.
  std::string Said() const;
};

// Reads --round's STEP, a decimal ("0.5") or a fraction ("1/16"), into `rounding`. Empty
// when it is one; else why not: not a number, zero or negative, outside a millionth to a
// million, or a step whose multiples no decimals write exactly (1/3).
std::string StepFault(const std::string& text, SizeRounding& rounding);

// Why --fractions N cannot be taken with `units`; empty when it can: N a power of two from
// 2 to 128, and the unit the inch.
std::string FractionsFault(unsigned fractions, LengthUnit units);

// `value` (a size, not negative) rounded to the nearest multiple of the step, halves up, in
// decimals without trailing zeros ("458.5", "12"), or with fractions as whole and fraction
// reduced ("23/32", "1 3/8", "12"). A value of more than 2^53 steps, which no double holds
// to the step, is written as MeasureText writes it, in six digits and a power of ten. None
// for a value that is not finite.
std::optional<std::string> RoundedText(double value, const SizeRounding& rounding);

// The power of the length that a property computed from the geometry is in: 1 for length,
// width, thickness and size (which the rounding rounds), 2 for area, 3 for volume; 0 for any
// other name. Compared without case.
int SizeDimension(std::string_view name);

}  // namespace modelimport
