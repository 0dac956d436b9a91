/*
 * Recomputes a cutting plan from its cuts and reports each disagreement as a sentence. CheckResult
 * takes the whole plan: it hands each layout to CheckSheet or CheckBar, puts the layout's name
 * before what they find, and then compares part counts and totals. Both replay the cuts first, in
 * order, since a cut may divide a piece that an earlier one made, and only then hold the items to
 * the remaining pieces. Most problems are collected and the check goes on, but a replay stops
 * where its later piece numbers or positions would mean nothing.
 */
#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace cutcheck {
namespace {

using cut::Length;

// Micrometres, as the layouts hold them.
Length Um(double mm) {
  // Rounds to the nearest micrometre instead of cutting off, since the boxes and intervals below
  // are compared exactly.
  return static_cast<Length>(std::llround(mm * 1000));
}

struct Box {
  Length x0, y0, x1, y1;
  bool operator==(const Box& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
};

Box Of(const cut::Rect& r) {
  return {r.x, r.y, r.x + r.length, r.y + r.width};
}

// The comparisons are strict, so boxes that only share an edge do not overlap. A part ending at
// 700000 may touch a kerf that starts there.
bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Text(const Box& b) {
  return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " - " + std::to_string(b.x1) +
         "," + std::to_string(b.y1) + "]";
}

}  // namespace

std::vector<std::string> CheckSheet(const cut::SheetLayout& layout, const cut::StockItem& sheet,
                                    const std::vector<ItemSize>& items) {
  std::vector<std::string> bad;
  const Length k = sheet.kerf, t = sheet.trim;
  // A piece's index here is the number that the cuts use for it, with 0 for the whole sheet.
  // `divided` runs parallel to it, so both must grow together.
  std::vector<Box> pieces{{0, 0, sheet.length, sheet.width}};
  std::vector<bool> divided{false};
  std::vector<Box> kerfs;
  Length sawn = 0;
  for (std::size_t c = 0; c < layout.cuts.size(); ++c) {
    const cut::Cut& cut = layout.cuts[c];
    const std::string at = "cut " + std::to_string(c + 1) + ": ";
    if (cut.piece < 0 || cut.piece >= static_cast<int>(pieces.size()) || divided[cut.piece]) {
      bad.push_back(at + "divides no piece that is there to divide");
      return bad;
    }
    // A copy, because the push_back calls below may move the vector's elements.
    const Box p = pieces[cut.piece];
    divided[cut.piece] = true;
    const bool along = cut.direction == cut::Direction::kAlong;
    // Straight through the whole piece: it runs from one side of the piece to the other.
    const Length side = along ? p.y1 - p.y0 : p.x1 - p.x0;
    // A cut along runs in x and its distance is measured in y; a cut across is the reverse. On a
    // whole sheet of 1500 by 1000 mm, a cut along has side 1000 and run 1500.
    const Length run = along ? p.x1 - p.x0 : p.y1 - p.y0;
    if (cut.distance <= 0 || cut.distance >= side)
      bad.push_back(at + "does not fall inside its piece");
    if (cut.length != run) bad.push_back(at + "does not run through the whole piece");
    sawn += run;
    // The kerf starts at the cut's distance and takes its width from the far side, so the near
    // piece keeps the full distance. It is clipped at the piece's edge: a cut 2 mm before the edge
    // with a 4 mm kerf removes only 2 mm.
    const Length at0 = (along ? p.y0 : p.x0) + cut.distance;
    const Length at1 = std::min(at0 + k, along ? p.y1 : p.x1);
    kerfs.push_back(along ? Box{p.x0, at0, p.x1, at1} : Box{at0, p.y0, at1, p.y1});
    Box near = p, far = p;
    (along ? near.y1 : near.x1) = at0;
    (along ? far.y0 : far.x0) = at0 + k;
    // New pieces are numbered in the order they arise, the near one first, so the layout's numbers
    // can be compared directly.
    const int next = static_cast<int>(pieces.size());
    if (cut.first != next) bad.push_back(at + "numbers its first piece out of turn");
    pieces.push_back(near);
    divided.push_back(false);
    // The far piece starts behind the unclipped kerf, so its size is zero or negative when the
    // kerf reaches the edge. Then there is no second piece and `second` must be negative.
    const bool hasFar = (along ? far.y1 - far.y0 : far.x1 - far.x0) > 0;
    if (hasFar != (cut.second >= 0))
      bad.push_back(at + "gives a second piece that the kerf leaves " + (hasFar ? "" : "not"));
    if (hasFar) {
      if (cut.second != next + 1) bad.push_back(at + "numbers its second piece out of turn");
      pieces.push_back(far);
      divided.push_back(false);
    }
  }
  if (sawn != layout.cutLength) bad.push_back("the cut length is not the cuts' sum");
  if (pieces.size() != layout.pieces.size()) {
    bad.push_back("the layout lists " + std::to_string(layout.pieces.size()) +
                  " pieces where its cuts make " + std::to_string(pieces.size()));
    // The loops below use one index for both lists, which needs equal sizes.
    return bad;
  }
  // The trimmed area, where every part must lie.
  const Box usable = t > 0 ? Box{t + k, t + k, sheet.length - t - k, sheet.width - t - k}
                           : Box{0, 0, sheet.length, sheet.width};
  // How many items lie on each piece. A piece said to be a part needs exactly one, so an item
  // entered twice gives 2 and a lost one gives 0.
  std::vector<int> claimed(pieces.size(), 0);
  std::vector<Box> parts;
  for (const cut::PlacedItem& placed : layout.items) {
    const ItemSize& s = items.at(static_cast<std::size_t>(placed.item));
    // Turning swaps the sides: a part of 700 by 400 then takes 400000 in x and 700000 in y.
    const Length l = Um(placed.turned ? s.width : s.length),
                 w = Um(placed.turned ? s.length : s.width);
    const Box b{placed.x, placed.y, placed.x + l, placed.y + w};
    const std::string what = "item " + std::to_string(placed.item) + " " + Text(b);
    if (placed.turned && sheet.grain) bad.push_back(what + " is turned against the grain");
    if (b.x0 < usable.x0 || b.y0 < usable.y0 || b.x1 > usable.x1 || b.y1 > usable.y1)
      bad.push_back(what + " lies outside the trimmed area");
    for (const Box& other : parts)
      if (Overlap(b, other)) bad.push_back(what + " overlaps another part");
    for (const Box& kerf : kerfs)
      if (Overlap(b, kerf)) bad.push_back(what + " has a cut through it");
    int leaf = -1;
    // Divided pieces are skipped because they no longer exist as a whole; the part must equal a
    // remaining piece to the micrometre.
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (!divided[i] && pieces[i] == b) leaf = static_cast<int>(i);
    if (leaf < 0) {
      bad.push_back(what + " is no piece that the cuts leave");
    } else {
      ++claimed[leaf];
      const cut::Piece& said = layout.pieces[leaf];
      if (said.use != cut::PieceUse::kPart || said.item != placed.item)
        bad.push_back(what + ": its piece is not said to be it");
    }
    parts.push_back(b);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const cut::Piece& said = layout.pieces[i];
    if (!(Of(said.rect) == pieces[i]))
      bad.push_back("piece " + std::to_string(i) + " is not what the cuts give");
    if ((said.use == cut::PieceUse::kDivided) != divided[i])
      bad.push_back("piece " + std::to_string(i) + " is said to be divided or not, wrongly");
    if (said.use == cut::PieceUse::kPart && claimed[i] != 1)
      bad.push_back("piece " + std::to_string(i) + " is said to be a part that is not there");
    // Trim must lie wholly outside the usable area. With trim 10 and kerf 4 the edge strip ends at
    // 10000 and the usable area starts at 14000; without trim no piece may be called so.
    if (said.use == cut::PieceUse::kTrim && (t <= 0 || Overlap(pieces[i], usable)))
      bad.push_back("piece " + std::to_string(i) + " is said to be trim but is not at the edge");
  }
  return bad;
}

std::vector<std::string> CheckBar(const cut::BarLayout& layout, const cut::StockItem& bar,
                                  const std::vector<cut::Part>& parts) {
  std::vector<std::string> bad;
  const Length k = bar.kerf, t = bar.trim, L = bar.length;
  // The cuts replayed in their order, each dividing the piece that it falls in.
  std::vector<std::pair<Length, Length>> pieces{{0, L}};
  for (Length c : layout.cuts) {
    // Strict on both sides, so a cut at a piece's very end or inside an earlier kerf finds no
    // piece.
    auto in = std::find_if(pieces.begin(), pieces.end(),
                           [c](const auto& p) { return p.first < c && c < p.second; });
    if (in == pieces.end()) {
      bad.push_back("a cut at " + std::to_string(c) + " falls in no piece");
      return bad;
    }
    // Taken before the piece is shortened, as it needs the old end. Inserting it right behind
    // keeps the pieces ordered along the bar. A first cut at 10000 with kerf 4000 on a bar of
    // 2000000 leaves 0 to 10000 and 14000 to 2000000.
    const auto far = std::make_pair(c + k, in->second);
    in->second = c;
    if (far.first < far.second) pieces.insert(in + 1, far);
  }
  if (t > 0 &&
      (pieces.front() != std::make_pair(Length{0}, t) || pieces.back() != std::make_pair(L - t, L)))
    bad.push_back("the ends are not trimmed by the trim");
  std::vector<int> used(pieces.size(), 0);
  for (const cut::BarItem& i : layout.items) {
    const cut::Part& p = parts.at(static_cast<std::size_t>(i.item));
    // Sorted upwards, the longest measure runs along the bar and the other two must fit its
    // section, whichever way they were entered. A rail of 800 by 45 by 20 gives 20, 45, 800.
    double d[3] = {p.length, p.width, p.thickness};
    std::sort(d, d + 3);
    const Length bw = std::max(bar.width, bar.thickness), bt = std::min(bar.width, bar.thickness);
    if (Um(d[1]) > bw || Um(d[0]) > bt) bad.push_back(p.name + " is thicker or wider than the bar");
    const auto piece = std::make_pair(i.x, i.x + Um(d[2]));
    const auto it = std::find(pieces.begin(), pieces.end(), piece);
    if (it == pieces.end()) {
      bad.push_back(p.name + " at " + std::to_string(i.x) + " is no piece that the cuts leave");
      // Without a piece there is no valid index into `used`.
      continue;
    }
    // The order of the pieces makes the first and the last one the trimmed ends.
    if (t > 0 && (it == pieces.begin() || it + 1 == pieces.end()))
      bad.push_back(p.name + " lies in a trimmed end");
    if (++used[it - pieces.begin()] > 1) bad.push_back(p.name + " shares its piece");
  }
  return bad;
}

std::vector<std::string> CheckResult(const cut::CutResult& result,
                                     const std::vector<cut::Part>& parts,
                                     const std::vector<cut::StockItem>& stock) {
  std::vector<std::string> bad;
  std::vector<int> times(parts.size(), 0);
  std::vector<ItemSize> sizes;
  for (const cut::Part& p : parts) {
    // Length and width are the two larger measures, and the smallest counts as thickness.
    double d[3] = {p.length, p.width, p.thickness};
    std::sort(d, d + 3);
    sizes.push_back({d[2], d[1]});
  }
  long cuts = 0;
  double cutLength = 0;
  // Compares each copy with the layout's own items position by position, and counts its parts in
  // `times`. Copies may hold different part numbers as long as name and size agree, so two equal
  // sides, parts 0 and 1, can stand in for each other.
  auto copiesAlike = [&](const std::vector<std::vector<int>>& copies, int count,
                         const std::vector<int>& first, const std::string& what) {
    if (static_cast<int>(copies.size()) != count) bad.push_back(what + ": copies miscounted");
    for (const auto& copy : copies) {
      if (copy.size() != first.size()) {
        bad.push_back(what + ": copies differ");
        // A copy of another length cannot be compared by position, and its parts stay uncounted.
        continue;
      }
      for (std::size_t i = 0; i < copy.size(); ++i) {
        // `at` throws on a part number out of range, before the unchecked lookups below use it.
        ++times.at(static_cast<std::size_t>(copy[i]));
        const cut::Part& a = parts[copy[i]];
        const cut::Part& b = parts[first[i]];
        if (a.name != b.name || sizes[copy[i]].length != sizes[first[i]].length ||
            sizes[copy[i]].width != sizes[first[i]].width)
          bad.push_back(what + ": copies differ in " + a.name);
      }
    }
  };
  for (std::size_t s = 0; s < result.sheets.size(); ++s) {
    const cut::SheetResult& r = result.sheets[s];
    const cut::StockItem& item = stock.at(static_cast<std::size_t>(r.stock));
    const std::string what = "sheet layout " + std::to_string(s + 1);
    if (item.kind != cut::StockKind::kSheet) bad.push_back(what + " is on a bar");
    for (const std::string& b : CheckSheet(r.layout, item, sizes)) bad.push_back(what + ": " + b);
    std::vector<int> first;
    for (const cut::PlacedItem& i : r.layout.items) {
      first.push_back(i.item);
      const cut::Part& p = parts[i.item];
      double d[3] = {p.length, p.width, p.thickness};
      std::sort(d, d + 3);
      // Thickness may differ by up to 0.1 mm: a part of 18.1 mm passes on an 18 mm sheet, one of
      // 18.2 does not.
      if (std::llabs(Um(d[0]) - item.thickness) > 100)
        bad.push_back(what + ": " + p.name + " is not of its thickness");
    }
    copiesAlike(r.copies, r.count, first, what);
    // A layout is sawn once for each copy, so its cuts and length are multiplied by the count.
    cuts += static_cast<long>(r.layout.cuts.size()) * r.count;
    cutLength += static_cast<double>(r.layout.cutLength) / 1000 * r.count;
  }
  for (std::size_t b = 0; b < result.bars.size(); ++b) {
    const cut::BarResult& r = result.bars[b];
    const cut::StockItem& item = stock.at(static_cast<std::size_t>(r.stock));
    const std::string what = "bar layout " + std::to_string(b + 1);
    for (const std::string& e : CheckBar(r.layout, item, parts)) bad.push_back(what + ": " + e);
    std::vector<int> first;
    for (const cut::BarItem& i : r.layout.items) first.push_back(i.item);
    copiesAlike(r.copies, r.count, first, what);
    cuts += static_cast<long>(r.layout.cuts.size()) * r.count;
    // Each bar cut counts with the bar's width, in mm: 4 cuts on a 50 mm bar add 200.
    cutLength += static_cast<double>(item.width) / 1000 *
                 static_cast<double>(r.layout.cuts.size()) * r.count;
  }
  // Listing a part as unplaced counts like cutting it, so each part must come to exactly one.
  for (const cut::Unplaced& u : result.unplaced) ++times.at(static_cast<std::size_t>(u.part));
  for (std::size_t p = 0; p < parts.size(); ++p)
    if (times[p] != 1)
      bad.push_back(parts[p].name + " (part " + std::to_string(p) + ") is accounted for " +
                    std::to_string(times[p]) + " times");
  if (cuts != result.totals.cuts) bad.push_back("the total of cuts is not the layouts' sum");
  // The sums are floating point, so they may differ by a millionth of the total, or by 1e-6 mm
  // when the total is below 1 mm.
  if (std::abs(cutLength - result.totals.cutLength) > 1e-6 * std::max(1.0, cutLength))
    bad.push_back("the total cut length is not the layouts' sum");
  return bad;
}

}  // namespace cutcheck
