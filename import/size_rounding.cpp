/*
 * Checks the step or the inch fraction that sizes are to be rounded to, and writes sizes rounded
 * to it. StepFault turns the step's text into a value and a number of decimals, and FractionsFault
 * tests N against the output unit; both answer with an empty string when all is well and with the
 * message otherwise. RoundedText then works from the filled SizeRounding, where fractions go
 * before a step.
 */
#include "size_rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <system_error>

#include "measure_text.h"
#include "no_case.h"

namespace modelimport {

namespace {

// The most steps a size may hold and still be rounded: a double holds every whole number
// up to 2^53, and its sizes no finer.
constexpr double kMostSteps = 9007199254740992.0;

// A decimal without a sign or an exponent, "12", "0.5", ".25": its value and its decimals.
bool Decimal(std::string_view text, double& value, int& decimals) {
  // The character test comes first because from_chars would also take a minus sign, an exponent,
  // "inf" or "nan".
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.find('.') != text.rfind('.') || text == ".")
    return false;
  const std::size_t point = text.find('.');
  decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failed == std::errc() && end == text.data() + text.size();
}

// Whole digits only, "16".
bool Whole(std::string_view text, std::uint64_t& value) {
  // For an unsigned value from_chars takes no sign, and digits too many for 64 bits come back as a
  // failure.
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && failed == std::errc() && end == text.data() + text.size();
}

// The decimals that write 1/denominator exactly, or -1 where none do (a prime but 2 and 5).
int DecimalsOf(std::uint64_t denominator) {
  // 16 is 2^4, so 1/16 needs four decimals (0.0625); 40 is 2^3 * 5, so 1/40 needs three (0.025); 3
  // leaves a 3 over and gives -1. The denominator must not be 0, on which the first loop would
  // never end.
  int twos = 0, fives = 0;
  while (denominator % 2 == 0) denominator /= 2, ++twos;
  while (denominator % 5 == 0) denominator /= 5, ++fives;
  return denominator == 1 ? std::max(twos, fives) : -1;
}

std::string Trimmed(std::string text) {
  // Without a point the zeros at the end count: "10" must not become "1". With one, the loop stops
  // at the point at the latest.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

int SizeDimension(std::string_view name) {
  for (const std::string_view size : {"length", "width", "thickness", "size"})
    if (SameNoCase(name, size)) return 1;
  return SameNoCase(name, "area") ? 2 : SameNoCase(name, "volume") ? 3 : 0;
}

std::string SizeRounding::Said() const {
  if (fractions != 0) return "1/" + std::to_string(fractions);
  return step;
}

std::string StepFault(const std::string& text, SizeRounding& rounding) {
  const std::size_t slash = text.find('/');
  double value = 0;
  int decimals = 0;
  // Tested before the parsing, so that "-0.5" is told about its sign and not that it is no step.
  if (!text.empty() && text[0] == '-') return text + ": a step must be more than 0";
  if (slash == std::string::npos) {
    if (!Decimal(text, value, decimals))
      return text + ": not a step: a decimal (0.5) or a fraction (1/16), in the output unit";
  } else {
    std::uint64_t numerator = 0, denominator = 0;
    if (!Whole(std::string_view(text).substr(0, slash), numerator) ||
        !Whole(std::string_view(text).substr(slash + 1), denominator))
      return text + ": not a step: a decimal (0.5) or a fraction (1/16), in the output unit";
    if (denominator == 0) return text + ": a step over 0 is no number";
    // Reduced first, since a factor may cancel: 3/6 is 1/2 and needs one decimal, though 6 alone
    // has none. A numerator of 0 skips DecimalsOf, so that 0/3 gets the message about being more
    // than 0.
    const std::uint64_t common = std::gcd(numerator, denominator);
    decimals = numerator == 0 ? 0 : DecimalsOf(denominator / common);
    if (decimals < 0)
      return text +
             ": no decimals write its multiples exactly (halves, quarters, fifths, tenths, ... "
             "they do)";
    value = static_cast<double>(numerator) / static_cast<double>(denominator);
  }
  if (!(value > 0)) return text + ": a step must be more than 0";
  if (value < 1e-6 || value > 1e6)
    return text + ": a step from a millionth to a million of the output unit, not beyond";
  // Stored only after the last test, so a fault leaves `rounding` as it was.
  rounding.step = text;
  rounding.value = value;
  rounding.decimals = decimals;
  return {};
}

std::string FractionsFault(unsigned fractions, LengthUnit units) {
  // n & (n - 1) clears the lowest set bit, which leaves 0 only for a power of two: 16 & 15 is 0,
  // 12 & 11 is 8.
  if (fractions < 2 || fractions > 128 || (fractions & (fractions - 1)) != 0)
    return "--fractions: " + std::to_string(fractions) + ": it takes 2, 4, 8, 16, 32, 64 or 128";
  if (units != LengthUnit::kInch)
    return "--fractions writes inches: it needs --units in (the sizes are in " +
           std::string(LengthUnitName(units)) + "; --round rounds them to a step)";
  return {};
}

std::optional<std::string> RoundedText(double value, const SizeRounding& rounding) {
  const double step = rounding.fractions != 0 ? 1.0 / rounding.fractions : rounding.value;
  const double steps = std::round(value / step);
  // Written as a negation so that NaN goes this way too, as does infinity; the cast to a whole
  // number below would be undefined for them. A rounding with neither step nor fractions divides
  // by 0 and so ends here as well.
  if (!(steps < kMostSteps)) return MeasureText(value);
  if (rounding.fractions == 0) {
    char text[400];
    // 458.3 with step 0.5 is 916.6 steps, rounded to 917, which gives "458.5". Printing to the
    // step's own decimals drops the binary error that the product may carry.
    std::snprintf(text, sizeof text, "%.*f", rounding.decimals, steps * step);
    return Trimmed(text);
  }
  // 1.37 with N 16 is 21.92 steps, rounded to 22: whole 1 and part 6, which reduces by 2 to "1
  // 3/8".
  const auto n = static_cast<std::uint64_t>(steps);
  const std::uint64_t whole = n / rounding.fractions;
  const std::uint64_t part = n % rounding.fractions;
  if (part == 0) return std::to_string(whole);
  const std::uint64_t common = std::gcd(part, std::uint64_t{rounding.fractions});
  const std::string fraction =
      std::to_string(part / common) + '/' + std::to_string(rounding.fractions / common);
  return whole == 0 ? fraction : std::to_string(whole) + ' ' + fraction;
}

}  // namespace modelimport
