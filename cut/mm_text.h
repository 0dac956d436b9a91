// A length in mm as the reasons and notes write it: as short as it is exact, "18", "3.2".
#pragma once

#include <cstdio>
#include <string>

#include "cut/length.h"

namespace cut {

inline std::string MmText(Length length) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", ToMm(length));
  return text;
}

}  // namespace cut
