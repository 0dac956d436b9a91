#pragma once

// Measures as the texts that the computed properties hold.

#include <optional>
#include <string>

namespace modelimport {

// A measure as its text: rounded to six significant digits, in plain decimals without
// trailing zeros ("800", "0.018", "1155600") from a billionth up to below 1e15, beyond
// those in its six digits and a power of ten ("1.23457e+20", "5e-12"), so that no measure
// takes more than 17 characters and a text that holds three of them is never cut; none for
// a value that is not finite.
std::optional<std::string> MeasureText(double value);

}  // namespace modelimport
