/*
 * Puts the unit into a size column's head and takes it out again, with modelimport::SizeDimension
 * and kWeight deciding in both directions which columns may carry one.
 */
#include "record/size_heads.h"

#include "import/no_case.h"

namespace kitroll {

namespace {

constexpr std::string_view kWeight = "weight";

}  // namespace

std::string ColumnHead(const std::string& column, const SizeUnits* units) {
  if (units != nullptr && units->weightInKg && modelimport::SameNoCase(column, kWeight))
    return column + " (kg)";
  const int dimension = modelimport::SizeDimension(column);
  if (units == nullptr || !units->sizes || dimension == 0) return column;
  std::string said(modelimport::LengthUnitName(*units->sizes));
  // An area in mm has dimension 2 and gets "mm2".
  if (dimension > 1) said += std::to_string(dimension);
  if (dimension == 1 && units->rounding.Rounds()) said += ", to " + units->rounding.Said();
  return column + " (" + said + ")";
}

ColumnHeadParts SplitColumnHead(const std::string& head) {
  const std::size_t open = head.find(" (");
  if (open == std::string::npos || head.back() != ')') return {head, {}};
  const std::string_view name = std::string_view(head).substr(0, open);
  if (modelimport::SizeDimension(name) == 0 && !modelimport::SameNoCase(name, kWeight))
    return {head, {}};
  // For "length (mm)", open is 6 and the size 11, so two characters from index 8 give "mm"; the
  // closing parenthesis checked above keeps the length from going below zero.
  return {head.substr(0, open), head.substr(open + 2, head.size() - open - 3)};
}

}  // namespace kitroll
