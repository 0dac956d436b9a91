#pragma once

// What `kitroll cut` writes: the plan of the cut library with the parts and the stock it was
// made from, and what the outputs share in saying it.

#include <string>
#include <vector>

#include "cut/cut_plan.h"
#include "output/cut_format.h"

namespace kitroll {

struct CutReport {
  const std::vector<cut::Part>& parts;
  const std::vector<cut::StockItem>& stock;
  const cut::CutResult& result;
  std::vector<std::string> inputs;  // as the user named them
  std::string stockFile;
  double mmPerUnit = 1;  // what the lengths are written in
  std::string unit = "mm";
};

std::string RenderCut(const CutReport& report, CutFormat format);

std::string RenderCutText(const CutReport& report);
std::string RenderCutCsv(const CutReport& report);
std::string RenderCutJson(const CutReport& report);
std::string RenderCutHtml(const CutReport& report);

// A length in the report's unit, to a thousandth of it, without trailing zeros: "18",
// "2046.8", "70.866".
std::string LengthText(const CutReport& report, cut::Length length);
double LengthValue(const CutReport& report, cut::Length length);

// Money and weight as the outputs write them: to the cent, or as exact as it is where that
// leaves something out: "89.90", "0.125".
std::string Decimal2(double value);
// Kilograms to ten grams: "36.41".
std::string WeightText(double kg);

// "oak 18 mm sheet, 2500 x 1250 mm"; "pine bar 70 x 45 mm, 2400 mm".
std::string StockText(const CutReport& report, const cut::StockItem& item);

// The parts not cut, those of one name and reason as one line, in the order first met.
struct UnplacedLine {
  std::string name;
  int count = 0;
  std::string reason;
  bool fitsNowhere = false;
};
std::vector<UnplacedLine> UnplacedLines(const CutReport& report);

// What a piece of a sheet layout is, in words: "Side 1800 x 300", "offcut 700 x 300", "trim",
// "P4 2480 x 926.8".
std::string PieceText(const CutReport& report, const cut::SheetLayout& layout, int piece);

// A part's own length and width (length >= width) as it lies on a sheet.
struct PartOnSheet {
  cut::Length length = 0, width = 0;
};
PartOnSheet OwnSize(const cut::Rect& rect, bool turned);

}  // namespace kitroll
