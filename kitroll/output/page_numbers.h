#pragma once

// The page's numbers: which texts are numbers to sum, which columns hold measures that the
// page aligns as numbers, and sums shown as the measures are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rows/census_rows.h"

namespace kitroll {

// The text as a finite number when it is one and nothing else ("2.88792", "1e3"); none for a
// size of three ("800 x 300 x 18"), a fraction or any other text.
std::optional<double> NumberOf(std::string_view text);

// Whether `name` is `word` in ASCII letters of any case.
bool NamedNoCase(std::string_view name, std::string_view word);

// For each of the table's columns, whether the page aligns it as numbers: a size or weight
// column by its name, or one whose every given text is a number or a size ("800 x 300 x 18").
std::vector<bool> NumberColumns(const OutputTable& table);

// A sum as the page shows it: six significant digits, plain decimals without trailing zeros.
std::string SumText(double value);

}  // namespace kitroll
