/*
 * Tells numbers from other text and writes sums back as text. NumberOf is the strict test for one
 * number; SizeText applies it to each part of a size, and NumberColumns combines that with the
 * column names. SumText goes the other way, from a double to short plain decimals.
 */
#include "output/page_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kitroll {

namespace {

// The columns that the import measures, and the stock's weight, whatever their texts.
constexpr std::array<std::string_view, 7> kMeasures{"length", "width",  "thickness", "size",
                                                    "area",   "volume", "weight"};

// "800 x 300 x 18": numbers joined by " x ", as the size column writes them.
bool SizeText(std::string_view text) {
  // For "800 x 300 x 18" the parts start at 0, 6 and 12. A lone number passes as one part; a
  // trailing " x " fails on the empty part after it.
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(" x ", at);
    if (!NumberOf(text.substr(at, end == std::string_view::npos ? end : end - at))) return false;
    if (end == std::string_view::npos) return true;
    at = end + 3;
  }
}

}  // namespace

std::optional<double> NumberOf(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping short of the end rejects "18 mm"; the finite test rejects "inf" and "nan", which
  // from_chars reads as values.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Only `name` is folded, so `word` must be given in lower case.
bool NamedNoCase(std::string_view name, std::string_view word) {
  return name.size() == word.size() &&
         std::equal(name.begin(), name.end(), word.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

std::vector<bool> NumberColumns(const OutputTable& table) {
  std::vector<bool> numbers;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const bool measure = std::any_of(kMeasures.begin(), kMeasures.end(), [&](std::string_view m) {
      return NamedNoCase(table.columns[c], m);
    });
    bool given = false, all = true;
    for (const OutputRow& row : table.rows) {
      if (c >= row.texts.size() || !row.texts[c] || row.texts[c]->empty()) continue;
      given = true;
      all = all && SizeText(*row.texts[c]);
    }
    numbers.push_back(measure || (given && all));
  }
  return numbers;
}

std::string SumText(double value) {
  if (value == 0) return "0";
  // For 1234.5678 the logarithm's floor is 3, so 2 decimals give "1234.57"; from a million up the
  // clamp leaves no decimals but keeps every whole digit.
  const int digits = 5 - static_cast<int>(std::floor(std::log10(std::abs(value))));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(digits, 0, 12), value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

}  // namespace kitroll
