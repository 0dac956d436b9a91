#pragma once

#include <string>

namespace kitroll {

// An input that could not be counted, and why.
struct Refusal {
  std::string path;
  std::string reason;
};

}  // namespace kitroll
