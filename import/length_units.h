#pragma once

// The units that the import measures geometry in (`--units`), and that it takes a model's
// numbers to be in where its format names none (`--file-units`).

#include <string_view>

namespace modelimport {

enum class LengthUnit { kMillimetre, kCentimetre, kMetre, kInch, kFoot };

// "mm", "cm", "m", "in", "ft", in that order.
constexpr std::string_view kLengthUnitNames[] = {"mm", "cm", "m", "in", "ft"};

std::string_view LengthUnitName(LengthUnit unit);
// The unit in words, "millimetres" to "feet".
std::string_view LengthUnitWord(LengthUnit unit);
// False when `name` is none of kLengthUnitNames.
bool LengthUnitByName(std::string_view name, LengthUnit& unit);
double MillimetresPer(LengthUnit unit);

}  // namespace modelimport
