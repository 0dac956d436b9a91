#include "measure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace modelimport {

namespace {

// The powers of ten of the first digit that are written in plain decimals: from a
// billionth ("0.00000000123457", 17 characters with a sign) to below 1e15
// ("123457000000000").
constexpr int kPlainFrom = -9;
constexpr int kPlainTo = 14;

// The six significant digits of `magnitude` (positive and finite) as they come out rounded,
// and the power of ten of the first: 0.0180004 gives "180004" and -2.
void SixDigits(double magnitude, char digits[6], int& exponent) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Scaled by an exact power of ten, the value is off by at most half a unit of the last
  // place (about 1e-10 here), so rounding it is exact unless it lies that near a half: the
  // quick way for nearly every value, to_chars's exact one for the rest.
  // The power of ten from the power of two, at most one off (log10 of 2 is 0.30103).
  int binary;
  std::frexp(magnitude, &binary);
  int e = static_cast<int>(std::floor((binary - 1) * 0.30103));
  for (int tries = 0; tries < 3 && std::abs(5 - e) <= 22; ++tries) {
    const int shift = 5 - e;
    const double scaled = shift >= 0 ? magnitude * kPowers[shift] : magnitude / kPowers[-shift];
    const double whole = std::floor(scaled);
    if (whole < 100000 || whole >= 1000000) {
      e += whole < 100000 ? -1 : 1;
      continue;
    }
    if (std::abs(scaled - whole - 0.5) < 1e-6) break;
    auto n = static_cast<std::uint32_t>(whole) + (scaled - whole > 0.5 ? 1 : 0);
    if (n == 1000000) {
      n = 100000;
      ++e;
    }
    for (int i = 5; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    exponent = e;
    return;
  }
  // "d.ddddde+XX"
  char scientific[32];
  const char* end = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                  std::chars_format::scientific, 5)
                        .ptr;
  for (int i = 0; i < 6; ++i) digits[i] = scientific[i == 0 ? 0 : i + 1];
  exponent = 0;
  for (const char* at = scientific + 9; at < end; ++at) exponent = exponent * 10 + (*at - '0');
  if (scientific[8] == '-') exponent = -exponent;
}

}  // namespace

std::optional<std::string> MeasureText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return std::string("0");
  char digits[6];
  int exponent;
  SixDigits(std::abs(value), digits, exponent);
  std::string text = value < 0 ? "-" : "";
  std::size_t count = 6;
  while (count > 1 && digits[count - 1] == '0') --count;
  if (exponent < kPlainFrom || exponent > kPlainTo) {
    text += digits[0];
    if (count > 1) text += '.' + std::string(digits + 1, count - 1);
    text += exponent < 0 ? "e-" : "e+";
    const int power = std::abs(exponent);
    return text + (power < 10 ? "0" : "") + std::to_string(power);
  }
  const int point = exponent + 1;
  if (point <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-point), '0');
    return text + std::string(digits, count);
  }
  const auto whole = static_cast<std::size_t>(point);
  for (std::size_t i = 0; i < std::max(whole, count); ++i) {
    if (i == whole) text += '.';
    text += i < count ? digits[i] : '0';
  }
  return text;
}

}  // namespace modelimport
