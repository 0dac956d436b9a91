/*
 * Pairs the rows of two census tables level by level. MatchRows rebuilds each table's tree from
 * the row levels, then has the Matcher pair one group of siblings at a time and goes down into the
 * children of each result, so rows are only paired where their parents were. Within a group three
 * passes run from strict to loose: same name and texts, same name with the fewest differing texts,
 * then another name but the same geometry. NearestPairs does the middle pass and is open to other
 * callers with counts above one.
 */
#include "compare/diff_match.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace kitroll {

namespace {

// Beyond this many pairs of leftovers the distances of all of them cost too much memory and
// time: the leftovers pair in order instead.
constexpr std::size_t kMostNearPairs = std::size_t{1} << 20;

// Both lists hold row numbers of the table, in table order; `children` has an entry for each row,
// empty for a leaf.
struct Tree {
  std::vector<std::vector<std::size_t>> children;
  std::vector<std::size_t> top;
};

Tree TreeOf(const OutputTable& table) {
  Tree tree;
  tree.children.resize(table.rows.size());
  // The chain of rows from a top row down to the latest one. With levels 0, 1, 2, 1 the last row
  // closes the two before it and becomes a child of row 0. A level that skips, as 0 then 2, still
  // hangs below the row before it.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    while (!open.empty() && table.rows[open.back()].level >= table.rows[i].level) open.pop_back();
    (open.empty() ? tree.top : tree.children[open.back()]).push_back(i);
    open.push_back(i);
  }
  return tree;
}

// Texts as one key: each text's length before it, so that no text and the boundaries read
// apart.
void AppendKey(std::string& key, const std::optional<std::string>& text) {
  key += text ? std::to_string(text->size()) + ':' + *text : std::string("-");
}

// Holds references to the tables and the column pairs, so it must not outlive them. Inside the
// passes a row goes by its position in the sibling list `b` or `a`, and only Siblings turns
// positions back into row numbers.
class Matcher {
 public:
  Matcher(const OutputTable& before, const OutputTable& after,
          const std::vector<ColumnPair>& columns)
      : before_(before), after_(after), columns_(columns), identity_(IdentityColumns()) {}

  // The rows of `b` and `a`, siblings in either census, paired, in the match's order.
  std::vector<MatchedRow> Siblings(const std::vector<std::size_t>& b,
                                   const std::vector<std::size_t>& a, std::size_t parent) const {
    // The state the passes share: partner[i] is a position in `a`, and taken[j] is set together
    // with it, so no row of `a` is paired twice.
    std::vector<std::size_t> partner(b.size(), kNoRow);
    std::vector<bool> taken(a.size(), false), renamed(b.size(), false);
    // Each pass sees only what the ones before left over, so the order decides the result: an
    // unchanged row must find its equal before a merely similar row of the same name can claim it.
    PairAlike(b, a, partner, taken);
    PairNearest(b, a, partner, taken);
    PairRenamed(b, a, partner, taken, renamed);
    std::vector<MatchedRow> rows;
    // Old rows come first in their own order, paired or removed, and the added rows follow after
    // them all.
    for (std::size_t i = 0; i < b.size(); ++i)
      rows.push_back({b[i], partner[i] == kNoRow ? kNoRow : a[partner[i]], parent, renamed[i]});
    for (std::size_t j = 0; j < a.size(); ++j)
      if (!taken[j]) rows.push_back({kNoRow, a[j], parent, false});
    return rows;
  }

 private:
  // Picks the shared columns that describe a part's geometry. Shape, area and volume sharpen the
  // comparison but do not suffice: with Shape, Length and Width shared but neither Size nor
  // Thickness, the list is emptied and PairRenamed pairs nothing.
  std::vector<ColumnPair> IdentityColumns() const {
    std::vector<ColumnPair> identity;
    bool size = false, length = false, width = false, thickness = false;
    for (const ColumnPair& pair : columns_) {
      std::string name = before_.columns[pair.before];
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (name != "shape" && name != "size" && name != "length" && name != "width" &&
          name != "thickness" && name != "area" && name != "volume")
        continue;
      size = size || name == "size";
      length = length || name == "length";
      width = width || name == "width";
      thickness = thickness || name == "thickness";
      identity.push_back(pair);
    }
    // Without a whole size no row is told by its geometry.
    if (!size && !(length && width && thickness)) identity.clear();
    return identity;
  }

  // `after` chooses which index of each pair is used, so rows of the two tables get equal keys for
  // equal texts even where their columns stand in a different order.
  std::string TextsKey(const OutputRow& row, bool after,
                       const std::vector<ColumnPair>& columns) const {
    std::string key;
    for (const ColumnPair& pair : columns) {
      AppendKey(key, row.texts[after ? pair.after : pair.before]);
      key += ';';
    }
    return key;
  }

  // The length marks where the name ends, so a name cannot run into the texts that follow it in
  // PairAlike's key.
  static std::string NameKey(const std::string& name) {
    return std::to_string(name.size()) + ':' + name;
  }

  // A row's texts that identify a part; empty where one is missing or empty.
  std::string IdentityKey(const OutputRow& row, bool after) const {
    if (identity_.empty()) return "";
    for (const ColumnPair& pair : identity_) {
      const std::optional<std::string>& text = row.texts[after ? pair.after : pair.before];
      // One unknown measure rules the row out, since rows that merely lack the same text would
      // otherwise pass for the same part.
      if (!text || text->empty()) return "";
    }
    return TextsKey(row, after, identity_);
  }

  // Counts differing columns, not how far their texts are apart: "18" against "19" weighs as much
  // as "18" against "600".
  std::size_t Distance(std::size_t b, std::size_t a) const {
    std::size_t differing = 0;
    for (const ColumnPair& pair : columns_)
      differing += before_.rows[b].texts[pair.before] != after_.rows[a].texts[pair.after];
    return differing;
  }

  void PairAlike(const std::vector<std::size_t>& b, const std::vector<std::size_t>& a,
                 std::vector<std::size_t>& partner, std::vector<bool>& taken) const {
    // Positions in `a` by name and texts, queued so that duplicates pair in order: of three equal
    // old rows and two equal new ones, the first two old rows find partners.
    std::unordered_map<std::string, std::deque<std::size_t>> alike;
    for (std::size_t j = 0; j < a.size(); ++j)
      alike[NameKey(after_.rows[a[j]].name) + TextsKey(after_.rows[a[j]], true, columns_)]
          .push_back(j);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const auto found = alike.find(NameKey(before_.rows[b[i]].name) +
                                    TextsKey(before_.rows[b[i]], false, columns_));
      if (found == alike.end() || found->second.empty()) continue;
      partner[i] = found->second.front();
      taken[partner[i]] = true;
      found->second.pop_front();
    }
  }

  void PairNearest(const std::vector<std::size_t>& b, const std::vector<std::size_t>& a,
                   std::vector<std::size_t>& partner, std::vector<bool>& taken) const {
    // The leftovers of each name, in order.
    std::unordered_map<std::string, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>>
        named;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (partner[i] != kNoRow) continue;
      const std::string& name = before_.rows[b[i]].name;
      auto [at, added] = named.try_emplace(name);
      if (added) names.push_back(name);
      at->second.first.push_back(i);
    }
    for (std::size_t j = 0; j < a.size(); ++j) {
      if (taken[j]) continue;
      // A new row whose name no old leftover has joins no group; it stays free for PairRenamed or
      // ends up added.
      const auto found = named.find(after_.rows[a[j]].name);
      if (found != named.end()) found->second.second.push_back(j);
    }
    for (const std::string& name : names) {
      const auto& [old, now] = named[name];
      if (now.empty()) continue;
      // A count of one for each row lets it pair at most once. The indexes that come back are
      // places in `old` and `now`, which in turn hold positions in `b` and `a`.
      const std::vector<NearPair> pairs = NearestPairs(
          std::vector<std::int64_t>(old.size(), 1), std::vector<std::int64_t>(now.size(), 1),
          [&](std::size_t i, std::size_t j) { return Distance(b[old[i]], a[now[j]]); });
      for (const NearPair& pair : pairs) {
        partner[old[pair.before]] = now[pair.after];
        taken[now[pair.after]] = true;
      }
    }
  }

  // PairNearest has used up one side of every name the two lists share, so the rows that meet here
  // have different names.
  void PairRenamed(const std::vector<std::size_t>& b, const std::vector<std::size_t>& a,
                   std::vector<std::size_t>& partner, std::vector<bool>& taken,
                   std::vector<bool>& renamed) const {
    if (identity_.empty()) return;
    // Each identity's leftovers on either side: a pair only where it is one and one.
    struct Alike {
      // The last position met for the identity; it is used only where the count beside it is one,
      // and then it is the sole one.
      std::size_t old = kNoRow, now = kNoRow;
      int olds = 0, nows = 0;
    };
    std::unordered_map<std::string, Alike> alike;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (partner[i] != kNoRow) continue;
      const std::string key = IdentityKey(before_.rows[b[i]], false);
      if (key.empty()) continue;
      Alike& at = alike[key];
      at.old = i;
      ++at.olds;
    }
    for (std::size_t j = 0; j < a.size(); ++j) {
      if (taken[j]) continue;
      const std::string key = IdentityKey(after_.rows[a[j]], true);
      if (key.empty()) continue;
      Alike& at = alike[key];
      at.now = j;
      ++at.nows;
    }
    for (const auto& [key, at] : alike) {
      // With two old panels of the same size and one new, nothing tells which was renamed, so all
      // three stay unpaired. Since each row has just one identity, the map's order has no effect
      // on the result.
      if (at.olds != 1 || at.nows != 1) continue;
      partner[at.old] = at.now;
      taken[at.now] = true;
      renamed[at.old] = true;
    }
  }

  const OutputTable& before_;
  const OutputTable& after_;
  const std::vector<ColumnPair>& columns_;
  const std::vector<ColumnPair> identity_;
};

}  // namespace

// Pairs greedily from the smallest distance up, using up the counts as it goes. With before = {3},
// after = {2, 2} and distances 0 and 1, it gives 2 to the first and 1 to the second, and one of
// the second stays unpaired.
std::vector<NearPair> NearestPairs(
    const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
    const std::function<std::size_t(std::size_t, std::size_t)>& distance) {
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> candidates;
  // 1024 by 1024 is still measured, 1025 by 1024 is not; then `distance` is never called and each
  // entry may pair only with the one at the same index.
  const bool measured = before.size() * after.size() <= kMostNearPairs;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!measured && i < after.size()) candidates.emplace_back(0, i, i);
    for (std::size_t j = 0; measured && j < after.size(); ++j)
      candidates.emplace_back(distance(i, j), i, j);
  }
  // Tuples sort by distance, then by `before` index, then by `after` index, so ties go to the
  // earlier entries and the result does not depend on chance.
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::int64_t> left = before, right = after;
  std::vector<NearPair> pairs;
  for (const auto& [differing, i, j] : candidates) {
    const std::int64_t count = std::min(left[i], right[j]);
    // One side is already used up by nearer pairs.
    if (count <= 0) continue;
    left[i] -= count;
    right[j] -= count;
    pairs.push_back({i, j, count});
  }
  return pairs;
}

// Returns parents before their children, each with its parent's place in the returned list.
// Because children are only compared below paired parents, a row moved under another parent comes
// out as removed in one place and added in the other.
std::vector<MatchedRow> MatchRows(const OutputTable& before, const OutputTable& after,
                                  const std::vector<ColumnPair>& columns) {
  const Tree old = TreeOf(before), now = TreeOf(after);
  const Matcher matcher(before, after, columns);
  // Stands for the children of a side that has no row, so everything below an added or removed row
  // is added or removed too.
  const std::vector<std::size_t> none;
  std::vector<MatchedRow> order, pending;
  // Depth first without recursion: a census may nest as deep as its scene.
  auto push = [&](const std::vector<std::size_t>& b, const std::vector<std::size_t>& a,
                  std::size_t parent) {
    const std::vector<MatchedRow> siblings = matcher.Siblings(b, a, parent);
    // Pushed in reverse because `pending` is a stack: the first sibling is popped first, and its
    // children then go on top of the siblings that still wait.
    pending.insert(pending.end(), siblings.rbegin(), siblings.rend());
  };
  push(old.top, now.top, kNoRow);
  while (!pending.empty()) {
    // A copy, because the push below can reallocate `pending`.
    const MatchedRow row = pending.back();
    pending.pop_back();
    order.push_back(row);
    push(row.before != kNoRow ? old.children[row.before] : none,
         row.after != kNoRow ? now.children[row.after] : none, order.size() - 1);
  }
  return order;
}

}  // namespace kitroll
