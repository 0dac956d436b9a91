#include "nearest_names.h"

#include <algorithm>
#include <cctype>

namespace kitroll {

namespace {

constexpr std::size_t kMostEdits = 3;

bool Same(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

std::size_t EditDistance(const std::string& a, const std::string& b) {
  // Three rows of the table: the one before the last, the last and this one.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace = last[j - 1] + (Same(a[i - 1], b[j - 1]) ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, replace});
      if (i > 1 && j > 1 && Same(a[i - 1], b[j - 2]) && Same(a[i - 2], b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::vector<std::string> NearestNames(const std::string& wrong,
                                      const std::vector<std::string>& known) {
  const std::size_t most = std::min(kMostEdits, wrong.size() / 3);
  std::size_t best = most;
  std::vector<std::string> nearest;
  for (const std::string& name : known) {
    const std::size_t edits = EditDistance(wrong, name);
    if (edits > best) continue;
    if (edits < best) nearest.clear();
    best = edits;
    // A name in other cases is the same name.
    if (std::none_of(nearest.begin(), nearest.end(),
                     [&](const std::string& near) { return EditDistance(near, name) == 0; }))
      nearest.push_back(name);
  }
  return nearest;
}

std::string DidYouMean(const std::vector<std::string>& nearest, const std::string& quote) {
  std::string text;
  for (std::size_t i = 0; i < nearest.size(); ++i)
    text += (i == 0                    ? "; did you mean "
             : i + 1 == nearest.size() ? " or "
                                       : ", ") +
            quote + nearest[i] + quote;
  return text.empty() ? text : text + "?";
}

}  // namespace kitroll
