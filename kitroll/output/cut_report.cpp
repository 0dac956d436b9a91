/*
 * Puts the figures of a cut plan into the words its outputs share, and hands the report to the
 * renderer of the chosen format. LengthValue converts and rounds a length, LengthText trims it,
 * and the descriptions of stock and pieces are built on LengthText, so that they agree in unit and
 * rounding. No state is kept between calls. Part and piece numbers in the report serve as indexes
 * into its lists and must be valid there.
 */
#include "output/cut_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace kitroll {

double LengthValue(const CutReport& report, cut::Length length) {
  // To a thousandth of the unit: micrometres exactly in mm, and no float's tail in inches.
  return std::round(cut::ToMm(length) / report.mmPerUnit * 1000) / 1000;
}

// Three decimals always bring a point, so the erase stops there at the latest and spares the zeros
// of a whole number: 1800.000 becomes "1800." and then "1800", 2046.800 becomes "2046.8".
std::string LengthText(const CutReport& report, cut::Length length) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", LengthValue(report, length));
  std::string out = text;
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  // A tiny negative length rounds to minus zero, which prints as "-0.000" and is trimmed to "-0".
  return out == "-0" ? "0" : out;
}

std::string Decimal2(double value) {
  char text[48];
  const double cents = value * 100;
  // The product need not be exact in binary, so whole cents are told by a tolerance that grows
  // with the amount. 89.9 passes and gives "89.90"; 0.125 is 12.5 cents, half a cent off, and is
  // written with six decimals, trimmed to "0.125".
  if (std::abs(cents - std::round(cents)) < 1e-6 * std::max(1.0, std::abs(cents))) {
    std::snprintf(text, sizeof text, "%.2f", value);
  } else {
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    return out;
  }
  return text;
}

std::string WeightText(double kg) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", kg);
  return text;
}

std::string StockText(const CutReport& report, const cut::StockItem& item) {
  const std::string& u = report.unit;
  if (item.kind == cut::StockKind::kSheet)
    return item.material + " " + LengthText(report, item.thickness) + " " + u + " sheet, " +
           LengthText(report, item.length) + " x " + LengthText(report, item.width) + " " + u;
  return item.material + " bar " + LengthText(report, item.width) + " x " +
         LengthText(report, item.thickness) + " " + u + ", " + LengthText(report, item.length) +
         " " + u;
}

std::vector<UnplacedLine> UnplacedLines(const CutReport& report) {
  std::vector<UnplacedLine> lines;
  std::map<std::pair<std::string, std::string>, std::size_t> seen;
  for (const cut::Unplaced& u : report.result.unplaced) {
    const std::string& name = report.parts[static_cast<std::size_t>(u.part)].name;
    // For a new pair this stores the index its line is about to get; for a known one it finds the
    // earlier line. Lines start at 0 because the increment below runs in both cases.
    auto [at, added] = seen.try_emplace({name, u.reason}, lines.size());
    if (added) lines.push_back({name, 0, u.reason, u.fitsNowhere});
    ++lines[at->second].count;
  }
  return lines;
}

PartOnSheet OwnSize(const cut::Rect& rect, bool turned) {
  return turned ? PartOnSheet{rect.width, rect.length} : PartOnSheet{rect.length, rect.width};
}

std::string PieceText(const CutReport& report, const cut::SheetLayout& layout, int piece) {
  const cut::Piece& p = layout.pieces[static_cast<std::size_t>(piece)];
  const std::string size =
      LengthText(report, p.rect.length) + " x " + LengthText(report, p.rect.width);
  switch (p.use) {
    case cut::PieceUse::kPart: {
      // A part by its own sides, longest first, however it lies.
      const PartOnSheet own = OwnSize(p.rect, p.rect.width > p.rect.length);
      return report.parts[static_cast<std::size_t>(p.item)].name + " " +
             LengthText(report, own.length) + " x " + LengthText(report, own.width);
    }
    case cut::PieceUse::kOffcut:
      return "offcut " + size;
    case cut::PieceUse::kTrim:
      return "trim";
    // A divided piece is named by its number, so that a later cut can be matched to the one that
    // made it.
    case cut::PieceUse::kDivided:
      break;
  }
  return "P" + std::to_string(piece) + " " + size;
}

std::string RenderCut(const CutReport& report, CutFormat format) {
  switch (format) {
    case CutFormat::kCsv:
      return RenderCutCsv(report);
    case CutFormat::kJson:
      return RenderCutJson(report);
    case CutFormat::kHtml:
      return RenderCutHtml(report);
    case CutFormat::kText:
      break;
  }
  return RenderCutText(report);
}

}  // namespace kitroll
