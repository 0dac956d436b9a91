#include "length_units.h"

#include <cstddef>
#include <iterator>

namespace modelimport {

namespace {

constexpr double kMillimetres[] = {1, 10, 1000, 25.4, 304.8};
constexpr std::string_view kWords[] = {"millimetres", "centimetres", "metres", "inches", "feet"};

}  // namespace

std::string_view LengthUnitName(LengthUnit unit) {
  return kLengthUnitNames[static_cast<std::size_t>(unit)];
}

std::string_view LengthUnitWord(LengthUnit unit) {
  return kWords[static_cast<std::size_t>(unit)];
}

bool LengthUnitByName(std::string_view name, LengthUnit& unit) {
  for (std::size_t i = 0; i < std::size(kLengthUnitNames); ++i)
    if (kLengthUnitNames[i] == name) {
      unit = static_cast<LengthUnit>(i);
      return true;
    }
  return false;
}

double MillimetresPer(LengthUnit unit) {
  return kMillimetres[static_cast<std::size_t>(unit)];
}

}  // namespace modelimport
