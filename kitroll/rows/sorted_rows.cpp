/*
 * Turns a --sort text into keys and sorts census entries or output rows by them. ParseSort
 * resolves names to columns, and both sort functions pass Order small functions that read a row's
 * name, count and texts; Order returns row numbers, which Permute then applies. Sorting numbers
 * first keeps the rows still while views into their texts are compared, and lets one order move
 * two lists. Keys must index the same columns that the sorted table shows.
 */
#include "rows/sorted_rows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

#include "attrib/attrib_store.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

// Only A to Z are folded: the bytes of other UTF-8 letters pass unchanged, so such letters match
// in the same case only.
std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// One piece of a text: a number, or a run of characters between numbers.
struct Piece {
  std::optional<double> number;
  std::string_view text;
};

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// The next piece of `text` from `at`, moving `at` past it. A number starts at a digit, or at
// a minus before one that follows no letter or digit, as in "-4" but not "M-4".
Piece NextPiece(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  const auto startsNumber = [&](std::size_t i) {
    if (Digit(text[i])) return true;
    // In "5-3" the minus follows a digit, so the pieces are 5, "-" and 3, not 5 and -3.
    const bool afterWord = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0;
    return text[i] == '-' && i + 1 < text.size() && Digit(text[i + 1]) && !afterWord;
  };
  if (startsNumber(at)) {
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // A number too large for a double, as "1e999", is cut as characters instead: "1e", then the
    // number 999.
    if (fault == std::errc() && std::isfinite(value)) {
      at = static_cast<std::size_t>(end - text.data());
      return {value, text.substr(start, at - start)};
    }
  }
  // At least one character is taken before the test, so a number that could not be read cannot
  // hold the loop in place.
  do ++at;
  while (at < text.size() && !startsNumber(at));
  return {std::nullopt, text.substr(start, at - start)};
}

// <0, 0 or >0 as `a` goes before, with or after `b`: piece by piece, numbers as numbers and
// before other characters, which compare byte for byte; a text that ends first goes first.
int CompareText(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const Piece x = NextPiece(a, i), y = NextPiece(b, j);
    if (x.number && y.number) {
      if (*x.number != *y.number) return *x.number < *y.number ? -1 : 1;
    } else if (x.number || y.number) {
      return x.number ? -1 : 1;
    } else if (const int c = x.text.compare(y.text); c != 0) {
      return c;
    }
  }
  // At least one text has run out: "Box" against "Box2" gives 0 - 1, so the shorter goes first;
  // both at their end give 0.
  return (i < a.size()) - (j < b.size());
}

// CompareText, with a missing text after every text.
int CompareTexts(const std::optional<std::string_view>& a,
                 const std::optional<std::string_view>& b) {
  if (!a || !b) return (a ? 0 : 1) - (b ? 0 : 1);
  return CompareText(*a, *b);
}

// The order of `rows` rows by the keys, ties in their order.
template <class Name, class Count, class Text>
std::vector<std::size_t> Order(std::size_t rows, const std::vector<SortKey>& keys, Name name,
                               Count count, Text text) {
  std::vector<std::size_t> order(rows);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (const SortKey& key : keys) {
      int c = 0;
      if (key.column == SortKey::kCount)
        c = (count(a) > count(b)) - (count(a) < count(b));
      else if (key.column == SortKey::kName)
        c = CompareTexts(name(a), name(b));
      else
        c = CompareTexts(text(a, key.column), text(b, key.column));
      // The first key that tells the rows apart decides; descending turns only the sign, so ties
      // still keep their order.
      if (c != 0) return key.descending ? c > 0 : c < 0;
    }
    return false;
  });
  return order;
}

template <class T>
void Permute(std::vector<T>& items, const std::vector<std::size_t>& order) {
  std::vector<T> sorted;
  sorted.reserve(items.size());
  // Each item is moved from once, so `order` must hold every index exactly once.
  for (std::size_t at : order) sorted.push_back(std::move(items[at]));
  items = std::move(sorted);
}

}  // namespace

bool ParseSort(const std::string& spec, const AttribTable& shown, std::vector<SortKey>& keys,
               std::string& error) {
  keys.clear();
  std::string names = "Name, Count";
  for (const AttribDef& def : shown) names += ", " + scene::HostTextToUtf8(def.name);
  std::size_t start = 0;
  for (;;) {
    // Without a further comma this is the size, which marks the last item; after a trailing comma
    // that item is empty and looked up like the others.
    const std::size_t comma = std::min(spec.find(',', start), spec.size());
    std::string given = spec.substr(start, comma - start);
    SortKey key;
    key.descending = !given.empty() && given[0] == '-';
    const std::string name = Folded(key.descending ? given.substr(1) : given);
    // -3 stands for not found yet, a value no column has. Name and Count are tried first, so an
    // attribute of either name cannot be chosen, and of two attributes with one name the first
    // wins.
    key.column = name == "name" ? SortKey::kName : name == "count" ? SortKey::kCount : -3;
    for (std::size_t c = 0; key.column == -3 && c < shown.size(); ++c)
      if (Folded(scene::HostTextToUtf8(shown[c].name)) == name) key.column = static_cast<int>(c);
    if (key.column == -3) {
      error = "--sort: \"" + given + "\" is no column: the columns are " + names +
              ", each with a leading - for descending";
      return false;
    }
    // The column alone is compared, so "Name,-name" is refused as well.
    if (std::any_of(keys.begin(), keys.end(),
                    [&](const SortKey& earlier) { return earlier.column == key.column; })) {
      error = "--sort: \"" + given + "\" is given twice";
      return false;
    }
    keys.push_back(key);
    if (comma == spec.size()) return true;
    start = comma + 1;
  }
}

void SortEntries(CensusTable& table, const AttribTable& shown, const std::vector<SortKey>& keys,
                 std::vector<RowObjects>* objects) {
  const std::vector<std::size_t> order = Order(
      table.size(), keys,
      [&](std::size_t i) { return std::optional<std::string_view>(table[i].name); },
      [&](std::size_t i) { return table[i].count; },
      [&](std::size_t i, int c) {
        return ViewAttribText(table[i].node, shown[static_cast<std::size_t>(c)].id);
      });
  Permute(table, order);
  // A list of another length cannot match the rows one for one and stays as it is.
  if (objects != nullptr && objects->size() == order.size()) Permute(*objects, order);
}

void SortRows(OutputTable& table, const std::vector<SortKey>& keys) {
  const std::vector<OutputRow>& rows = table.rows;
  const std::vector<std::size_t> order = Order(
      rows.size(), keys,
      [&](std::size_t i) { return std::optional<std::string_view>(rows[i].name); },
      [&](std::size_t i) { return rows[i].Count(); },
      [&](std::size_t i, int c) -> std::optional<std::string_view> {
        const std::optional<std::string>& text = rows[i].texts[static_cast<std::size_t>(c)];
        if (!text) return std::nullopt;
        return std::string_view(*text);
      });
  Permute(table.rows, order);
}

}  // namespace kitroll
