// The cut as a page to print beside the saw: the shopping list, then each layout drawn to
// scale, one a page, its parts labelled, its cuts numbered in their order.

#include <algorithm>
#include <cstdio>
#include <string>

#include "cut/match.h"
#include "output/cut_report.h"
#include "output/html_output.h"
#include "rows/census_rows.h"

namespace kitroll {

namespace {

// Builds the whole page as one string. RenderCutHtml writes the head and the facts, BuyTable the
// purchases, totals, parts not cut and notes, then SheetSection and BarSection write a section
// with an SVG drawing for each layout. The helpers append to the same string in document order, so
// each must close what it opens before the next one runs. Names, notes and units pass through
// Shown on their way into the markup. Drawings are in millimetres, written by Mm, while the
// lengths a reader sees go through LengthText in the report's unit.
constexpr const char* kStyle = R"(
:root{color-scheme:light}
body{margin:24px;color:#1c2230;background:#fff;font:14px/1.35 system-ui,"DejaVu Sans",sans-serif}
h1{margin:0 0 6px;font-size:22px;overflow-wrap:anywhere}
h2{margin:28px 0 6px;font-size:16px;overflow-wrap:anywhere}
.facts{display:grid;grid-template-columns:max-content auto;gap:2px 12px;margin:0 0 12px}
.facts dt{color:#5a6270}
.facts dd{margin:0;overflow-wrap:anywhere}
table{border-collapse:collapse;margin:0 0 10px}
th,td{padding:3px 10px;border-bottom:1px solid #d9dde4;text-align:left}
th{background:#eef1f5;font-size:13px;font-weight:600}
.n{text-align:right;font-variant-numeric:tabular-nums}
.edges{margin:0 0 8px;color:#5a6270}
svg.plan{display:block;width:100%;height:auto;max-height:70vh;margin:0 0 8px}
.plan .sheet{fill:#fff;stroke:#1c2230}
.plan .part{fill:#dfe9f7;stroke:#1f4e8c}
.plan .offcut{fill:#fff;stroke:#9aa2ae}
.plan .trim{fill:#e4e6ea;stroke:none}
.plan .kerf{stroke:#c0392b;fill:none}
.plan .num{fill:#c0392b}
.plan .numtext{fill:#fff;font-weight:700}
.plan .label{fill:#10233f}
.plan .grain{stroke:#5a6270;fill:#5a6270}
ol.cuts{columns:2;column-gap:32px;margin:0;padding-left:28px;font-size:13px}
@media print{
  @page{size:A4 landscape;margin:10mm}
  body{margin:0;font-size:9.5pt}
  section.layout{break-before:page}
  svg.plan{max-height:120mm}
  ol.cuts{font-size:8pt}
}
)";

// Makes the encoding valid first and escapes the result. Apply it once per text: a second pass
// would escape the ampersands of the entities the first one wrote.
std::string Shown(const std::string& text) {
  return EscapeHtml(ValidUtf8(text));
}

// An SVG number: the millimetres of a length, to a micrometre.
std::string Mm(cut::Length length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", cut::ToMm(length));
  std::string out = text;
  // "%.3f" leaves three decimals, so the search for a character other than '0' stops at the point
  // at the latest and the zeros of a whole number survive: 18.500 becomes "18.5", 1200.000 becomes
  // "1200." and, without its point, "1200".
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out;
}

// For coordinates computed as doubles. The overload goes by the argument's type: a double is taken
// as millimetres, a cut::Length as its own unit, so convert with cut::ToMm before any arithmetic
// in doubles.
std::string Mm(double mm) {
  return Mm(cut::FromMm(mm));
}

// A cut::Rect's length runs along x and its width along y, so they become the SVG width and height
// in that order. `kind` is a class that kStyle colours under .plan.
void Rect(std::string& out, const cut::Rect& r, const char* kind) {
  out += "<rect class=\"" + std::string(kind) + "\" x=\"" + Mm(r.x) + "\" y=\"" + Mm(r.y) +
         "\" width=\"" + Mm(r.length) + "\" height=\"" + Mm(r.width) + "\"/>\n";
}

// x and y are the centre of the text, not its start. `text` goes in as markup, so callers pass
// names through Shown first and may use entities such as &#215;. `extra` follows a closing quote
// directly and must start with a space.
void Text(std::string& out, double x, double y, double size, const std::string& text,
          const char* kind, const std::string& extra = "") {
  out += "<text class=\"" + std::string(kind) + "\" x=\"" + Mm(x) + "\" y=\"" + Mm(y) +
         "\" font-size=\"" + Mm(size) + "\" text-anchor=\"middle\" dominant-baseline=\"middle\"" +
         extra + ">" + text + "</text>\n";
}

void BuyTable(const CutReport& r, std::string& out) {
  out +=
      "<h2>Buy</h2>\n<table><thead><tr><th>Material</th><th>Kind</th><th>Thickness</th>"
      "<th>Length</th><th>Width</th><th>Count</th><th>Price</th><th>Cost</th></tr></thead>"
      "<tbody>\n";
  // A line refers to its stock by index into r.stock. Without a price the row says so and leaves
  // its cost empty, so that it is not read as costing nothing.
  for (const cut::BuyLine& line : r.result.buy) {
    const cut::StockItem& item = r.stock[line.stock];
    out += "<tr><td>" + Shown(item.material) + "</td><td>" +
           (item.kind == cut::StockKind::kSheet ? "sheet" : "bar") + "</td><td class=\"n\">" +
           LengthText(r, item.thickness) + "</td><td class=\"n\">" + LengthText(r, item.length) +
           "</td><td class=\"n\">" + LengthText(r, item.width) + "</td><td class=\"n\">" +
           std::to_string(line.count) + "</td><td class=\"n\">" +
           (line.price ? Decimal2(*line.price) : "no price") + "</td><td class=\"n\">" +
           (line.price ? Decimal2(line.cost) : "") + "</td></tr>\n";
  }
  out += "</tbody></table>\n";
  // Cost and weight can be partial sums. costComplete and partsWithoutWeight decide whether the
  // text says beside the figure what was left out. The cut length is kept in millimetres and must
  // become a cut::Length before LengthText can print it.
  const cut::Totals& t = r.result.totals;
  out += "<dl class=\"facts\"><dt>Cost</dt><dd>" + Decimal2(t.cost) +
         (t.costComplete ? "" : ", leaving out the stock bought without a price") +
         "</dd><dt>Weight</dt><dd>" + WeightText(t.weight) + " kg of the parts cut" +
         (t.partsWithoutWeight > 0 ? ", leaving out " + std::to_string(t.partsWithoutWeight) +
                                         " parts of stock without a density"
                                   : "") +
         "</dd><dt>Cuts</dt><dd>" + std::to_string(t.cuts) + ", " +
         LengthText(r, cut::FromMm(t.cutLength)) + " " + Shown(r.unit) +
         " of cut, trim cuts included</dd></dl>\n";
  // Parts that found no place are listed by name and reason with their count, and the heading
  // appears only if there are some.
  const std::vector<UnplacedLine> unplaced = UnplacedLines(r);
  if (!unplaced.empty()) {
    out += "<h2>Not cut</h2>\n<ul>\n";
    for (const UnplacedLine& u : unplaced)
      out += "<li>" + std::to_string(u.count) + " &#215; " + Shown(u.name) + ": " +
             Shown(u.reason) + "</li>\n";
    out += "</ul>\n";
  }
  if (!r.result.notes.empty()) {
    out += "<h2>Notes</h2>\n<ul>\n";
    for (const std::string& note : r.result.notes) out += "<li>" + Shown(note) + "</li>\n";
    out += "</ul>\n";
  }
}

// Returns finished markup with the unit already escaped, so callers append it as it is. Bars get
// kerf and trim only; the remark on grain and turning is for sheets.
std::string Edges(const CutReport& r, const cut::StockItem& item) {
  std::string out = "Kerf " + LengthText(r, item.kerf) + " " + Shown(r.unit) + ", trim " +
                    LengthText(r, item.trim) + " " + Shown(r.unit);
  if (item.kind == cut::StockKind::kSheet)
    out += item.grain ? ", grain along the sheet's length: no part turned"
                      : ", no grain: parts may be turned";
  return out + ".";
}

// The sheet to scale in millimetres, x to the right, y down from the corner at the top left.
void SheetDrawing(const CutReport& r, const cut::SheetResult& s, std::string& out) {
  const cut::StockItem& item = r.stock[s.stock];
  const cut::SheetLayout& l = s.layout;
  const double length = cut::ToMm(item.length), width = cut::ToMm(item.width);
  // With a sheet of 2500 by 1250 the margin is 100: the view starts at -25, -100 and is 2550 by
  // 1375, which leaves 100 above the sheet for the grain and 25 on the other sides.
  const double margin = std::max(length, width) / 25;  // room for the grain's arrow
  out += "<svg class=\"plan\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Mm(-margin / 4) +
         " " + Mm(-margin) + " " + Mm(length + margin / 2) + " " + Mm(width + margin * 1.25) +
         "\" role=\"img\">\n";
  // SVG paints in document order, so the sheet comes first, then trim and offcuts, then parts with
  // their labels, and the cuts last. Drawn earlier, the cuts would vanish under the filled pieces.
  Rect(out, {0, 0, item.length, item.width}, "sheet");
  for (const cut::Piece& p : l.pieces) {
    if (p.use == cut::PieceUse::kTrim) Rect(out, p.rect, "trim");
    if (p.use == cut::PieceUse::kOffcut) Rect(out, p.rect, "offcut");
  }
  // The largest lettering on the sheet, in millimetres of the drawing; the cut numbers and the
  // least line width derive from it too. A 2500 mm sheet gives about 45.
  const double big = std::max(length, width) / 55;
  for (std::size_t i = 0; i < l.pieces.size(); ++i) {
    const cut::Piece& p = l.pieces[i];
    // Pieces that were divided further are not drawn at all, as the pieces they were cut into
    // cover their area.
    if (p.use != cut::PieceUse::kPart) continue;
    Rect(out, p.rect, "part");
    const double pl = cut::ToMm(p.rect.length), pw = cut::ToMm(p.rect.width);
    // The height must hold two lines and the length a name, so the smallest limit wins: a part 300
    // by 80 on a 2500 mm sheet gets min(45.5, 25, 50) = 25.
    const double size = std::min({big, pw / 3.2, pl / 6});
    const double cx = cut::ToMm(p.rect.x) + pl / 2, cy = cut::ToMm(p.rect.y) + pw / 2;
    const std::string name = Shown(r.parts[static_cast<std::size_t>(p.item)].name);
    // The turn is judged by shape here: a piece higher than it is long counts as turned.
    const PartOnSheet own = OwnSize(p.rect, pw > pl);
    const std::string sizes = LengthText(r, own.length) + " &#215; " + LengthText(r, own.width);
    // A part that stands across the sheet is labelled along its length.
    const bool upright = pw > pl * 1.5;
    // Both lines turn about the part's centre, so the name, set above it, ends up on the left and
    // the sizes on the right, reading upwards.
    const std::string turn =
        upright ? " transform=\"rotate(-90 " + Mm(cx) + " " + Mm(cy) + ")\"" : "";
    // For an upright label the sides swap roles. A piece 100 long and 400 wide gets min(45.5,
    // 31.25, 66.7) = 31.25 instead of the 16.7 it would have lying flat.
    const double s2 = upright ? std::min({big, pl / 3.2, pw / 6}) : size;
    Text(out, cx, cy - s2 * 0.6, s2, name, "label", turn);
    Text(out, cx, cy + s2 * 0.6, s2 * 0.85, sizes, "label", turn);
  }
  // A narrow kerf is drawn wider than it is, so that it stays visible: on a 2500 mm sheet a 3 mm
  // kerf becomes about 5.7 mm. Only the line's width changes, not its place.
  const double kerfWidth = std::max(cut::ToMm(item.kerf), big / 8);
  const double dot = big * 0.75;
  for (std::size_t c = 0; c < l.cuts.size(); ++c) {
    // This local hides the namespace of the same name only in plain uses. Before "::" the compiler
    // looks for namespaces and types alone, so cut::ToMm below still works.
    const cut::Cut& cut = l.cuts[c];
    const cut::Rect& p = l.pieces[static_cast<std::size_t>(cut.piece)].rect;
    const bool along = cut.direction == cut::Direction::kAlong;
    // The distance counts from the piece's own edge to the near side of the kerf, and the line
    // runs down the kerf's middle: a piece at y 10 cut along at 600 with a 3 mm kerf gives 611.5.
    const double mid =
        cut::ToMm(along ? p.y : p.x) + cut::ToMm(cut.distance) + cut::ToMm(item.kerf) / 2;
    // A cut along keeps y fixed and spans the piece's length; one across keeps x fixed and spans
    // its width. Neither reaches beyond the piece it divides.
    const double x0 = along ? cut::ToMm(p.x) : mid, y0 = along ? mid : cut::ToMm(p.y);
    const double x1 = along ? cut::ToMm(p.x + p.length) : mid,
                 y1 = along ? mid : cut::ToMm(p.y + p.width);
    out += "<line class=\"kerf\" x1=\"" + Mm(x0) + "\" y1=\"" + Mm(y0) + "\" x2=\"" + Mm(x1) +
           "\" y2=\"" + Mm(y1) + "\" stroke-width=\"" + Mm(kerfWidth) + "\"/>\n";
    // Its number where the saw goes in, a little inside the piece.
    const double nx = along ? x0 + dot * 1.2 : x0, ny = along ? y0 : y0 + dot * 1.2;
    out += "<circle class=\"num\" cx=\"" + Mm(nx) + "\" cy=\"" + Mm(ny) + "\" r=\"" + Mm(dot) +
           "\"/>\n";
    Text(out, nx, ny, dot * 1.1, std::to_string(c + 1), "numtext");
  }
  // The grain's direction above the sheet, or the word that it has none.
  const double gy = -margin / 2;
  if (item.grain) {
    out += "<line class=\"grain\" x1=\"" + Mm(length * 0.3) + "\" y1=\"" + Mm(gy) + "\" x2=\"" +
           Mm(length * 0.7) + "\" y2=\"" + Mm(gy) + "\" stroke-width=\"" + Mm(big / 8) + "\"/>\n";
    // The arrow's head: its tip lies `big` beyond the end of the line, and its base is centred on
    // that end.
    out += "<path class=\"grain\" d=\"M" + Mm(length * 0.7 + big) + " " + Mm(gy) + " L" +
           Mm(length * 0.7) + " " + Mm(gy - big / 2) + " L" + Mm(length * 0.7) + " " +
           Mm(gy + big / 2) + " Z\"/>\n";
    Text(out, length * 0.2, gy, big, "grain", "label");
  } else {
    Text(out, length / 2, gy, big, "no grain: parts may be turned", "label");
  }
  out += "</svg>\n";
}

void SheetSection(const CutReport& r, const cut::SheetResult& s, std::size_t number,
                  std::string& out) {
  const cut::StockItem& item = r.stock[s.stock];
  out += "<section class=\"layout\">\n<h2>Sheet layout " + std::to_string(number) + ": " +
         std::to_string(s.count) + " &#215; " + Shown(StockText(r, item)) +
         (s.count > 1 ? ", each cut alike" : "") + "</h2>\n<p class=\"edges\">" + Edges(r, item) +
         " Offcuts are plain, trim grey, the cuts red and numbered in their order.</p>\n";
  SheetDrawing(r, s, out);
  // The list numbers itself from 1 and follows the same cuts in the same order as the drawing, so
  // item 3 is the circle marked 3. Filtering or sorting one of them alone would break that.
  out += "<ol class=\"cuts\">\n";
  for (const cut::Cut& cut : s.layout.cuts) {
    out += "<li>" + Shown(PieceText(r, s.layout, cut.piece)) + ": " +
           (cut.direction == cut::Direction::kAlong ? "along" : "across") + " at " +
           LengthText(r, cut.distance) + ": " + Shown(PieceText(r, s.layout, cut.first)) + " | " +
           (cut.second >= 0 ? Shown(PieceText(r, s.layout, cut.second))
                            : std::string("nothing but the kerf")) +
           "</li>\n";
  }
  out += "</ol>\n</section>\n";
}

void BarSection(const CutReport& r, const cut::BarResult& b, std::size_t number, std::string& out) {
  const cut::StockItem& item = r.stock[b.stock];
  const double length = cut::ToMm(item.length), width = cut::ToMm(item.width);
  // Sizes follow the bar's length, as its width may be too small for any lettering; names, lengths
  // and numbers therefore stand outside the bar. A 4200 mm bar gives 60.
  const double big = length / 70;
  out += "<section class=\"layout\">\n<h2>Bar layout " + std::to_string(number) + ": " +
         std::to_string(b.count) + " &#215; " + Shown(StockText(r, item)) +
         (b.count > 1 ? ", each cut alike" : "") + "</h2>\n<p class=\"edges\">" + Edges(r, item) +
         " The parts from the bar's end at the left, the cuts red and numbered.</p>\n";
  // Leaves three units above the bar for the names and five below it for the lengths, at 1.5, and
  // the cut numbers, at 3.2.
  out += "<svg class=\"plan\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Mm(-big) + " " +
         Mm(-big * 3) + " " + Mm(length + 2 * big) + " " + Mm(width + big * 8) +
         "\" role=\"img\">\n";
  // The whole bar is drawn as offcut first, and whatever no part covers keeps that look.
  Rect(out, {0, 0, item.length, item.width}, "offcut");
  for (const cut::BarItem& i : b.layout.items) {
    const cut::Part& part = r.parts[static_cast<std::size_t>(i.item)];
    const cut::PartSize size = cut::Ordered(part);
    // Each part fills the bar's full width in the drawing, whatever its own width is.
    Rect(out, {i.x, 0, size.length, item.width}, "part");
    const double cx = cut::ToMm(i.x) + cut::ToMm(size.length) / 2;
    Text(out, cx, -big * 1.5, big, Shown(part.name), "label");
    Text(out, cx, width + big * 1.5, big * 0.85, LengthText(r, size.length), "label");
  }
  for (std::size_t c = 0; c < b.layout.cuts.size(); ++c) {
    // As on sheets, the position is the near side of the kerf and the line its middle: a cut at
    // 700 with a 3 mm kerf is drawn at 701.5.
    const double at = cut::ToMm(b.layout.cuts[c]) + cut::ToMm(item.kerf) / 2;
    out += "<line class=\"kerf\" x1=\"" + Mm(at) + "\" y1=\"0\" x2=\"" + Mm(at) + "\" y2=\"" +
           Mm(width) + "\" stroke-width=\"" + Mm(std::max(cut::ToMm(item.kerf), big / 8)) +
           "\"/>\n";
    Text(out, at, width + big * 3.2, big, std::to_string(c + 1), "num");
  }
  out += "</svg>\n</section>\n";
}

}  // namespace

std::string RenderCutHtml(const CutReport& r) {
  std::string inputs;
  for (const std::string& input : r.inputs) inputs += (inputs.empty() ? "" : ", ") + Shown(input);
  // The inputs are already escaped here, one by one before joining. PageHead must leave the body
  // open, since the tags that close it are written at the end of this function.
  std::string out = PageHead("Cut of " + inputs, kStyle);
  out += "<h1>Cut of " + inputs + "</h1>\n<dl class=\"facts\"><dt>Stock</dt><dd>" +
         Shown(r.stockFile) + "</dd><dt>Units</dt><dd>lengths in " + Shown(r.unit) + "</dd></dl>\n";
  BuyTable(r, out);
  // Sheets and bars are each numbered from 1, in the order of the result.
  for (std::size_t s = 0; s < r.result.sheets.size(); ++s)
    SheetSection(r, r.result.sheets[s], s + 1, out);
  for (std::size_t b = 0; b < r.result.bars.size(); ++b)
    BarSection(r, r.result.bars[b], b + 1, out);
  return out + "</body>\n</html>\n";
}

}  // namespace kitroll
