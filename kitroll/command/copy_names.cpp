#include "copy_names.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "census/census_table.h"
#include "naming/loose_names.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

// The names of a line shown before their count.
constexpr std::size_t kShown = 2;

// Whether --loose-names may give `name` another base name: its base name ends where a copy
// number's separator stands, or it ends in a parenthesis. Most names do not, and are not
// looked at further.
bool MayBeCopy(std::string_view name, std::string_view base) {
  return (!base.empty() &&
          std::string_view(". _-#(").find(base.back()) != std::string_view::npos) ||
         (!name.empty() && name.back() == ')');
}

std::string Quoted(std::string_view host) {
  return "\"" + scene::HostTextToUtf8(std::string(host)) + "\"";
}

}  // namespace

std::string CopyNamesLine(const std::vector<LoadedInput>& loaded) {
  // Each row name once, in the order met, with the base name that --loose-names gives it.
  std::unordered_set<std::string_view> seen;
  std::vector<std::pair<std::string_view, std::string>> rows;
  for (const LoadedInput& input : loaded)
    input.scene.ForEach([&](scene::SceneNode& node, int) {
      const std::string_view name = node.Name();
      const std::string_view base = ::BaseNameView(name);
      if (!seen.insert(base).second) return;
      rows.emplace_back(base, MayBeCopy(name, base)
                                  ? std::string(::BaseNameView(naming::LooseName(name)))
                                  : std::string(base));
    });
  // The rows that each name of --loose-names gathers, the names in the order met.
  std::unordered_map<std::string, std::vector<std::string_view>> rowsOf;
  std::vector<std::string> order;
  for (const auto& [base, loose] : rows) {
    std::vector<std::string_view>& of = rowsOf[loose];
    if (of.empty()) order.push_back(loose);
    of.push_back(base);
  }
  std::vector<std::string_view> copies;  // those of one name together
  std::size_t names = 0;                 // the names that several rows are copies of
  for (const std::string& name : order) {
    const std::vector<std::string_view>& of = rowsOf[name];
    if (of.size() < 2) continue;
    ++names;
    copies.insert(copies.end(), of.begin(), of.end());
  }
  if (copies.empty()) return {};
  std::string line;
  const std::size_t shown = copies.size() == kShown + 1 ? copies.size() : kShown;
  for (std::size_t i = 0; i < std::min(shown, copies.size()); ++i)
    line += (i == 0 ? "" : i + 1 == copies.size() ? " and " : ", ") + Quoted(copies[i]);
  if (copies.size() > shown) line += " and " + std::to_string(copies.size() - shown) + " more";
  return line + " look like copies of " +
         (names == 1
              ? "one name; --loose-names counts them as one"
              : std::to_string(names) + " names; --loose-names counts the copies of each as one");
}

}  // namespace kitroll
