#pragma once

// A JSON reader for files that people edit by hand: besides the syntax it refuses a
// member that appears twice in one object, which a plain parse would silently drop, and
// nesting beyond a limit.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace minihost {

struct JsonFault {
  // "line:column" for a syntax error, otherwise the path of the value, such as
  // nodes[2].name.
  std::string where;
  std::string what;
  bool atPosition = false;
};

// Parses `text` into `out`; false with `fault` set when it is not valid JSON, repeats a
// member or nests arrays and objects deeper than `maxDepth`.
bool ParseStrictJson(const std::string& text, std::size_t maxDepth, nlohmann::json& out,
                     JsonFault& fault);

}  // namespace minihost
