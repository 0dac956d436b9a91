/*
 * Decides which stock lines a part may be cut from, or words the reason why there are none.
 * Ordered first turns the part's sides into a sorted size in whole micrometres, and MatchPart
 * compares that with every stock line of the same material. Holds answers for a single stock line
 * with the packers' own Fits tests, so matching and packing agree on what fits. The result is a
 * family of indexes into the stock list, or an empty family with a reason.
 */
#include "cut/match.h"

#include <algorithm>
#include <cmath>

#include "cut/mm_text.h"
#include "cut/sheet_packer.h"
#include "cut/text_case.h"

namespace cut {
namespace {

std::string Box(const PartSize& s) {
  return MmText(s.length) + " x " + MmText(s.width) + " x " + MmText(s.thickness) + " mm";
}

// The part may lie either way round in the bar: a section of 40 x 20 goes into a bar of 20 x 40.
bool SectionHolds(const StockItem& bar, const PartSize& s) {
  return (s.width <= bar.width && s.thickness <= bar.thickness) ||
         (s.width <= bar.thickness && s.thickness <= bar.width);
}

// Of a sheet, the larger usable area; of a bar, the longer usable length.
Length Extent(const StockItem& item) {
  // The product is in square micrometres. At the limit of 100 m a side is 1e8, so the area is 1e16
  // and well inside 64 bits.
  const Length l = Usable(item.length, item.trim, item.kerf);
  return item.kind == StockKind::kSheet ? l * Usable(item.width, item.trim, item.kerf) : l;
}

// The first of equals wins. An empty list gives null, and the callers dereference the result, so
// they must pass at least one item.
const StockItem* Largest(const std::vector<const StockItem*>& items) {
  const StockItem* largest = nullptr;
  for (const StockItem* i : items)
    if (!largest || Extent(*i) > Extent(*largest)) largest = i;
  return largest;
}

std::string SheetReason(const std::string& material, const PartSize& s,
                        const std::vector<const StockItem*>& sheets) {
  const StockItem& big = *Largest(sheets);
  return Box(s) + " fits on no sheet of " + material + " " + MmText(s.thickness) +
         " mm: the largest is " + MmText(big.length) + " x " + MmText(big.width) + " mm, " +
         MmText(Usable(big.length, big.trim, big.kerf)) + " x " +
         MmText(Usable(big.width, big.trim, big.kerf)) + " mm trimmed" +
         (big.grain ? ", with its grain" : "");
}

std::string BarReason(const std::string& material, const PartSize& s,
                      const std::vector<const StockItem*>& bars,
                      const std::vector<const StockItem*>& holding) {
  // `holding` has the bars whose section takes the part; when there are none, length is not the
  // problem and the section is reported.
  if (holding.empty()) {
    const StockItem& big = *bars.front();
    return Box(s) + ": no bar of " + material + " has a section that holds " + MmText(s.width) +
           " x " + MmText(s.thickness) + " mm (the first is " + MmText(big.width) + " x " +
           MmText(big.thickness) + " mm)";
  }
  const StockItem& big = *Largest(holding);
  return Box(s) + " fits on no bar of " + material + ": the longest whose section holds it is " +
         MmText(big.length) + " mm, " + MmText(Usable(big.length, big.trim, big.kerf)) +
         " mm trimmed";
}

}  // namespace

PartSize Ordered(const Part& part) {
  double d[3] = {part.length, part.width, part.thickness};
  // One bad side makes the whole size zero, which MatchPart recognizes by the thickness.
  for (double& side : d)
    if (!std::isfinite(side) || side <= 0 || side > kLargestMm) return PartSize{};
  // Sides of 18, 600 and 300 come out as length 600, width 300, thickness 18.
  std::sort(d, d + 3, [](double a, double b) { return a > b; });
  return PartSize{FromMm(d[0]), FromMm(d[1]), FromMm(d[2])};
}

SheetSpec SpecOf(const StockItem& item) {
  return SheetSpec{item.length, item.width, item.kerf, item.trim};
}

BarSpec BarSpecOf(const StockItem& item) {
  return BarSpec{item.length, item.kerf, item.trim};
}

bool Holds(const StockItem& item, const PartSize& size) {
  if (item.kind == StockKind::kSheet)
    return Fits(SpecOf(item), SheetItem{size.length, size.width, !item.grain});
  // Only the length goes to the packer's test, as a bar is packed in one dimension.
  return SectionHolds(item, size) && Fits(BarSpecOf(item), size.length);
}

Match MatchPart(const Part& part, const PartSize& size, const std::vector<StockItem>& stock) {
  Match match;
  const std::string material = Lowered(part.material);
  // Hardware and bought parts often have no geometry to measure: they are not to be cut,
  // whatever their size.
  if (std::none_of(stock.begin(), stock.end(),
                   [&](const StockItem& item) { return Lowered(item.material) == material; })) {
    // fitsNowhere is not set here, so a part without matching stock does not count in
    // CutResult::FitsNowhere.
    match.reason = part.material.empty() ? "no material" : "no stock of material " + part.material;
    return match;
  }
  // Thickness is the smallest side, so this one test covers all three. It also catches a side so
  // thin that it rounded to 0 micrometres.
  if (size.thickness <= 0) {
    match.reason = "its size is not known or not above 0";
    match.fitsNowhere = true;
    return match;
  }
  std::vector<const StockItem*> sheets, bars, sectionBars, otherThickness;
  std::vector<int> holdingSheets, holdingBars, sheetFamily, barFamily;
  for (std::size_t i = 0; i < stock.size(); ++i) {
    const StockItem& item = stock[i];
    if (Lowered(item.material) != material) continue;
    if (item.kind == StockKind::kSheet) {
      // A difference equal to the tolerance is still accepted.
      if (std::llabs(item.thickness - size.thickness) > kThicknessTolerance) {
        otherThickness.push_back(&item);
        continue;
      }
      sheets.push_back(&item);
      // The family takes every sheet of this thickness, even one too small for this part. Large
      // and small parts so get the same family and are packed together; PlanCuts passes Holds
      // along to tell which size takes which part.
      sheetFamily.push_back(static_cast<int>(i));
      if (Holds(item, size)) holdingSheets.push_back(static_cast<int>(i));
    } else {
      bars.push_back(&item);
      if (!SectionHolds(item, size)) continue;
      sectionBars.push_back(&item);
      // Likewise, a bar that is too short stays in the family as long as its section holds the
      // part.
      barFamily.push_back(static_cast<int>(i));
      if (Holds(item, size)) holdingBars.push_back(static_cast<int>(i));
    }
  }
  // Sheets come first: a part that both a sheet and a bar could hold is cut from sheet.
  if (!holdingSheets.empty()) {
    match.family = std::move(sheetFamily);
    return match;
  }
  if (!holdingBars.empty()) {
    match.kind = StockKind::kBar;
    match.family = std::move(barFamily);
    return match;
  }
  // From here on there is stock of the material but none that takes the part. The reasons go from
  // the nearest miss to the farthest.
  match.fitsNowhere = true;
  if (!sheets.empty()) {
    match.reason = SheetReason(part.material, size, sheets);
  } else if (!bars.empty()) {
    match.reason = BarReason(part.material, size, bars, sectionBars);
  } else {
    // Reached when the material comes only in sheets of other thicknesses.
    match.reason = "no sheet of " + part.material + " is " + MmText(size.thickness) +
                   " mm thick, nor any bar of it";
  }
  return match;
}

}  // namespace cut
