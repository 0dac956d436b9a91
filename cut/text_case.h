// Material names are compared without case, for the letters of ASCII: the other letters of
// UTF-8 are compared as written.
#pragma once

#include <string>

namespace cut {

inline std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace cut
