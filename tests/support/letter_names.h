#pragma once

#include <string>

namespace testsupport {

// A name of letters only, unique for each n >= 0, so that no base name merges.
inline std::string Letters(long n) {
  std::string name;
  do {
    name += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return name;
}

}  // namespace testsupport
