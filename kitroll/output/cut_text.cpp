// The cut as a person at the saw reads it: what to buy, each layout's cuts in order, the
// totals, and what was assumed.

#include <string>

#include "cut/match.h"
#include "output/cut_report.h"

namespace kitroll {

namespace {

std::string Plural(long count, const std::string& one, const std::string& more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

// A line without a price says so in place of both price and cost; the price is read only where
// there is one.
void Buy(const CutReport& r, std::string& out) {
  out += "Buy\n";
  if (r.result.buy.empty()) out += "  nothing: no part is cut\n";
  for (const cut::BuyLine& line : r.result.buy) {
    out += "  " + std::to_string(line.count) + " x " + StockText(r, r.stock[line.stock]);
    out += line.price ? " at " + Decimal2(*line.price) + ": " + Decimal2(line.cost) : ", no price";
    out += "\n";
  }
}

// Grain is told for sheets alone, where it decides whether parts may be turned; a bar shows just
// its kerf and trim.
std::string Edges(const CutReport& r, const cut::StockItem& item) {
  std::string out = "Kerf " + LengthText(r, item.kerf) + " " + r.unit + ", trim " +
                    LengthText(r, item.trim) + " " + r.unit;
  if (item.kind == cut::StockKind::kSheet)
    out += item.grain ? ", grain along the sheet's length: no part turned"
                      : ", no grain: parts may be turned";
  return out;
}

// "Sheet layout 2: 3 x STOCK, each cut alike" and its edges.
void LayoutHead(const CutReport& r, const char* kind, std::size_t number, int count,
                const cut::StockItem& item, std::string& out) {
  // The leading newline sets a blank line before each layout.
  out += "\n" + std::string(kind) + " layout " + std::to_string(number) + ": " +
         std::to_string(count) + " x " + StockText(r, item) +
         (count > 1 ? ", each cut alike" : "") + "\n";
  out += "  " + Edges(r, item) + "\n";
}

// Lists the placed parts, then the cuts that free them. PieceText wants an index into the layout's
// pieces, which a placement does not carry, so each placement is looked up among the pieces by its
// item.
void Sheet(const CutReport& r, const cut::SheetResult& s, std::size_t number, std::string& out) {
  const cut::StockItem& item = r.stock[s.stock];
  const cut::SheetLayout& l = s.layout;
  LayoutHead(r, "Sheet", number, s.count, item, out);
  out += "  Parts, at x along the sheet's length and y across it from its corner:\n";
  for (const cut::PlacedItem& placed : l.items) {
    for (std::size_t p = 0; p < l.pieces.size(); ++p) {
      const cut::Piece& piece = l.pieces[p];
      // The use is checked along with the item, so that an offcut or a divided piece is not taken
      // for a part whose number its item field happens to hold.
      if (piece.use != cut::PieceUse::kPart || piece.item != placed.item) continue;
      out += "    " + PieceText(r, l, static_cast<int>(p)) + " at x " + LengthText(r, placed.x) +
             ", y " + LengthText(r, placed.y) + (placed.turned ? ", turned" : "") + "\n";
    }
  }
  out += "  Cuts in order:\n";
  for (std::size_t c = 0; c < l.cuts.size(); ++c) {
    const cut::Cut& cut = l.cuts[c];
    // Cuts count from 1 but pieces from 0, P0 being the sheet. With a kerf of 3.2 mm a first cut
    // can read "1. P0 2500 x 1250: along at 300: P1 2500 x 300 | P2 2500 x 946.8", where the
    // widths fall short of 1250 by the kerf.
    out += "    " + std::to_string(c + 1) + ". " + PieceText(r, l, cut.piece) + ": " +
           (cut.direction == cut::Direction::kAlong ? "along" : "across") + " at " +
           LengthText(r, cut.distance) + ": " + PieceText(r, l, cut.first);
    // A negative second piece means that nothing is left beyond the kerf. It must not reach
    // PieceText, which would use it as an index.
    out += cut.second >= 0 ? " | " + PieceText(r, l, cut.second) : " | nothing but the kerf";
    out += "\n";
  }
  out += "  " + Plural(static_cast<long>(l.cuts.size()), "cut", "cuts") + ", " +
         LengthText(r, l.cutLength) + " " + r.unit + " of cut, trim cuts included\n";
}

// Unlike a sheet, a bar has no pieces to name: its items give the parts directly and its cuts are
// plain distances. The sizes come from the part itself, as Ordered arranges them.
void Bar(const CutReport& r, const cut::BarResult& b, std::size_t number, std::string& out) {
  const cut::StockItem& item = r.stock[b.stock];
  const cut::BarLayout& l = b.layout;
  LayoutHead(r, "Bar", number, b.count, item, out);
  out += "  Parts, at their distance from the bar's end:\n";
  for (const cut::BarItem& i : l.items) {
    const cut::Part& part = r.parts[static_cast<std::size_t>(i.item)];
    const cut::PartSize size = cut::Ordered(part);
    out += "    " + part.name + " " + LengthText(r, size.length) + " x " +
           LengthText(r, size.width) + " x " + LengthText(r, size.thickness) + " at " +
           LengthText(r, i.x) + "\n";
  }
  out += "  Cuts in order, at their distance from the bar's end, the kerf beyond it:";
  for (std::size_t c = 0; c < l.cuts.size(); ++c)
    out += (c == 0 ? " " : ", ") + std::to_string(c + 1) + ". at " + LengthText(r, l.cuts[c]);
  // Each cut is reckoned across the bar's width, so the length sawn is width times cuts: four cuts
  // through a bar 70 mm wide make 280 mm.
  out += "\n  " + Plural(static_cast<long>(l.cuts.size()), "cut", "cuts") + ", " +
         LengthText(r, item.width * static_cast<cut::Length>(l.cuts.size())) + " " + r.unit +
         " of cut, trim cuts included\n";
}

// A sum that leaves something out says so beside the figure, so that a partial cost or weight is
// not read as the whole.
void Totals(const CutReport& r, std::string& out) {
  const cut::Totals& t = r.result.totals;
  out += "\nTotals\n  Cost: " + Decimal2(t.cost);
  if (!t.costComplete) out += ", leaving out the stock bought without a price";
  out += "\n  Weight: " + WeightText(t.weight) + " kg of the parts cut";
  if (t.partsWithoutWeight > 0)
    out += ", leaving out " + Plural(t.partsWithoutWeight, "part", "parts") +
           " of stock without a density";
  // This total is held in millimetres and not as a cut::Length, so it is converted before
  // LengthText can write it in the report's unit.
  out += "\n  Cuts: " + std::to_string(t.cuts) + ", " + LengthText(r, cut::FromMm(t.cutLength)) +
         " " + r.unit + " of cut, trim cuts included\n";
}

}  // namespace

// Everything is appended to one string, so the order of the calls is the order on paper: what to
// buy, sheets, bars, parts not cut, totals, notes. Buy and Totals write their sections even for an
// empty plan; the others appear only where they have something to say.
std::string RenderCutText(const CutReport& r) {
  std::string out = "Cut of";
  for (const std::string& input : r.inputs) out += " " + input;
  out += " from the stock of " + r.stockFile + "; lengths in " + r.unit + "\n\n";
  Buy(r, out);
  if (!r.result.sheets.empty())
    out +=
        "\nOn a sheet, x runs along its length from its corner, y across it. A cut divides a "
        "piece, P0\nbeing the sheet: \"along\" runs the saw along the sheet's length at a "
        "distance across it\nfrom the piece's edge nearer the sheet's corner, \"across\" runs "
        "it across the sheet at a\ndistance along it from that end; the kerf lies beyond the "
        "distance, and the cut gives the\npiece before the kerf, then the one after it.\n";
  // Sheets and bars are numbered apart, both from 1, so a report can hold a "Sheet layout 1" and a
  // "Bar layout 1".
  for (std::size_t s = 0; s < r.result.sheets.size(); ++s) Sheet(r, r.result.sheets[s], s + 1, out);
  for (std::size_t b = 0; b < r.result.bars.size(); ++b) Bar(r, r.result.bars[b], b + 1, out);
  const std::vector<UnplacedLine> unplaced = UnplacedLines(r);
  if (!unplaced.empty()) {
    out += "\nNot cut\n";
    for (const UnplacedLine& u : unplaced)
      out += "  " + std::to_string(u.count) + " x " + u.name + ": " + u.reason + "\n";
  }
  Totals(r, out);
  if (!r.result.notes.empty()) {
    out += "\nNotes\n";
    for (const std::string& note : r.result.notes) out += "  " + note + "\n";
  }
  return out;
}

}  // namespace kitroll
