/*
 * Renames the nodes of a scene so that numbered copies of one part get the same base name.
 * LooseName has CopyNumber find the number at the end, cuts it off and repeats, collecting the
 * digits; BaseNameView then decides whether they can stay on the name. LoosenNames changes the
 * scene in place, so it has to run before base names are taken.
 */
#include "loose_names.h"

#include <utility>

#include "census/census_table.h"

namespace naming {

namespace {

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the copy number at the end of `name` starts, with its digits in `digits`; npos where
// the name ends in none. The prefix before it may be empty.
std::size_t CopyNumber(std::string_view name, std::string_view& digits) {
  std::size_t end = name.size();
  const bool parenthesised = end > 0 && name[end - 1] == ')';
  if (parenthesised) --end;
  std::size_t start = end;
  while (start > 0 && Digit(name[start - 1])) --start;
  // Digits with nothing before them, as in "2024", are the whole name and no copy number.
  if (start == end || start == 0) return std::string_view::npos;
  digits = name.substr(start, end - start);
  const char separator = name[start - 1];
  if (parenthesised) {
    if (separator != '(') return std::string_view::npos;
    --start;
    return start > 0 && name[start - 1] == ' ' ? start - 1 : start;
  }
  constexpr std::string_view kSeparators = ". _-#";
  return kSeparators.find(separator) == std::string_view::npos ? std::string_view::npos : start - 1;
}

}  // namespace

std::string LooseName(std::string_view name) {
  std::string_view prefix = name;
  std::string digits;
  std::string_view copy;
  for (std::size_t at; (at = CopyNumber(prefix, copy)) != std::string_view::npos && at > 0;) {
    // Numbers come off from the right, so each goes in front: "Leg_2 (3)" gives "3", then "23",
    // and leaves "Leg".
    digits.insert(0, copy);
    prefix = prefix.substr(0, at);
  }
  if (prefix.size() == name.size()) return std::string(name);
  std::string renamed = std::string(prefix) + digits;
  if (BaseNameView(renamed) == BaseNameView(prefix)) return renamed;
  return std::string(prefix);
}

void LoosenNames(scene::Scene& scene) {
  scene.ForEach([](scene::SceneNode& node, int) {
    std::string loose = LooseName(node.Name());
    if (loose != node.Name()) node.SetName(std::move(loose));
  });
}

}  // namespace naming
