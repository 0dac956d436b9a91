#include "census/census_table.h"

std::string_view BaseNameView(std::string_view name) {
  std::size_t end = name.size();
  while (end > 1 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  // Digits all the way down to the first character leave the name whole.
  return end == 1 ? name : name.substr(0, end);
}

std::string BaseName(const std::string& name) {
  return std::string(BaseNameView(name));
}

std::string IndentedName(const CensusEntry& entry) {
  std::string text;
  if (entry.depth > 0) text.assign(2 * static_cast<std::size_t>(entry.depth), ' ');
  return text + entry.name;
}
