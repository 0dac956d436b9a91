#pragma once

// The heads of the columns of sizes that the geometry gives, as CSV and the page write them
// and a saved CSV census is read back.

#include <string>

#include "record/size_units.h"

namespace kitroll {

// `column` as its head says it: a column of sizes from the geometry with its unit,
// "length (mm)", "area (mm2)", "volume (in3)", and for length, width, thickness and size
// what they were rounded to, "length (mm, to 0.5)"; the weight that a stock file gives,
// "weight (kg)"; any other column, or any where no size is measured (`units` null or
// without sizes), as its name. Squares and cubes as ASCII
// digits, which every spreadsheet's import and every script reads alike.
std::string ColumnHead(const std::string& column, const SizeUnits* units);

// A head as ColumnHead writes it: the column's name, and what its parentheses say
// ("mm, to 0.5"). A head of another column, or one without parentheses as older censuses
// have them, is the name whole, with nothing said.
struct ColumnHeadParts {
  std::string name;
  std::string said;
};
ColumnHeadParts SplitColumnHead(const std::string& head);

}  // namespace kitroll
