// Lengths as whole micrometres: sizes, kerfs and positions add and compare exactly, so a
// part that fits by the file's numbers fits in the layout, and the same input always gives
// the same layout, whatever the order of the additions.
#pragma once

#include <cmath>
#include <cstdint>

namespace cut {

using Length = std::int64_t;

constexpr Length kMicrometresPerMm = 1000;

// Sizes beyond this (100 m) are refused: areas in square micrometres stay far inside 64 bits.
constexpr double kLargestMm = 100000;

inline Length FromMm(double mm) {
  return static_cast<Length>(std::llround(mm * kMicrometresPerMm));
}

inline double ToMm(Length length) {
  return static_cast<double>(length) / kMicrometresPerMm;
}

}  // namespace cut
