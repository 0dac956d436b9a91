// The cut for scripts: every layout with its pieces and cuts, so that a reader can replay the
// saw's work, and the shopping list with its totals.

#include <cmath>

#include <nlohmann/json.hpp>

#include "cut/match.h"
#include "output/cut_report.h"

namespace kitroll {

namespace {

using Json = nlohmann::ordered_json;

// Turns a finished CutReport into one JSON document, with keys in the order they are assigned.
// RenderCutJson gathers the sections; Sheet and Bar each start from the stock's facts that StockOf
// gives and add their layout. Within a sheet, pieces keep the layout's order because cuts name
// them by index, and a piece that is a part points into that sheet's own parts. Lengths pass
// through LengthValue with the report, summed costs and weights through Rounded. A price, cost or
// second piece that does not exist is written as null, so its key is still there.
const char* UseName(cut::PieceUse use) {
  switch (use) {
    case cut::PieceUse::kDivided:
      return "divided";
    case cut::PieceUse::kPart:
      return "part";
    case cut::PieceUse::kTrim:
      return "trim";
    case cut::PieceUse::kOffcut:
      break;
  }
  return "offcut";
}

// Sums of prices and weights without a float's tail: to a millionth.
double Rounded(double value) {
  // The sum 0.1 + 0.2 is stored as 0.30000000000000004; rounded to six decimals it is written as
  // 0.3.
  return std::round(value * 1e6) / 1e6;
}

// Null keeps a price that is not known apart from a price of 0.
Json Price(const std::optional<double>& price) {
  return price ? Json(*price) : Json(nullptr);
}

// What every layout names of its stock.
Json StockOf(const CutReport& r, const cut::StockItem& item) {
  Json j;
  j["material"] = item.material;
  j["thickness"] = LengthValue(r, item.thickness);
  // Both branches write the same two values. Only the order of the keys differs, which shows in
  // the output because ordered_json keeps the order of insertion.
  if (item.kind == cut::StockKind::kSheet) {
    j["length"] = LengthValue(r, item.length);
    j["width"] = LengthValue(r, item.width);
  } else {
    j["width"] = LengthValue(r, item.width);
    j["length"] = LengthValue(r, item.length);
  }
  j["kerf"] = LengthValue(r, item.kerf);
  j["trim"] = LengthValue(r, item.trim);
  if (item.kind == cut::StockKind::kSheet) j["grain"] = item.grain;
  return j;
}

Json Sheet(const CutReport& r, const cut::SheetResult& s) {
  const cut::SheetLayout& l = s.layout;
  Json j = StockOf(r, r.stock[s.stock]);
  j["count"] = s.count;
  // Starts as an explicit array, so that a list without entries is written as [] and not as null,
  // which a default Json would give.
  Json parts = Json::array();
  std::vector<int> partOf(l.pieces.size(), -1);  // each part piece's index in "parts"
  // Finds the piece of each placed item by the item's number alone, so an item may occur only once
  // in a layout; otherwise its pieces would be listed again for each placement. If the first item
  // placed is piece 4, partOf[4] becomes 0.
  for (const cut::PlacedItem& placed : l.items) {
    for (std::size_t p = 0; p < l.pieces.size(); ++p) {
      const cut::Piece& piece = l.pieces[p];
      if (piece.use != cut::PieceUse::kPart || piece.item != placed.item) continue;
      // Position is that on the sheet, but length and width are the part's own, with the turn
      // undone, so they need not match the extents of its piece along x and y.
      const PartOnSheet own = OwnSize(piece.rect, placed.turned);
      partOf[p] = static_cast<int>(parts.size());
      parts.push_back({{"name", r.parts[static_cast<std::size_t>(placed.item)].name},
                       {"x", LengthValue(r, placed.x)},
                       {"y", LengthValue(r, placed.y)},
                       {"length", LengthValue(r, own.length)},
                       {"width", LengthValue(r, own.width)},
                       {"turned", placed.turned}});
    }
  }
  j["parts"] = std::move(parts);
  Json pieces = Json::array();
  // Every piece is written, divided ones included, and none may be skipped or moved: "piece",
  // "first" and "second" of the cuts are indices into this list.
  for (std::size_t p = 0; p < l.pieces.size(); ++p) {
    const cut::Piece& piece = l.pieces[p];
    Json jp{{"x", LengthValue(r, piece.rect.x)},
            {"y", LengthValue(r, piece.rect.y)},
            {"length", LengthValue(r, piece.rect.length)},
            {"width", LengthValue(r, piece.rect.width)},
            {"use", UseName(piece.use)}};
    // Present only on pieces that became a part; other pieces have no such key.
    if (partOf[p] >= 0) jp["part"] = partOf[p];
    pieces.push_back(std::move(jp));
  }
  j["pieces"] = std::move(pieces);
  Json cuts = Json::array();
  for (const cut::Cut& c : l.cuts)
    cuts.push_back({{"piece", c.piece},
                    {"direction", c.direction == cut::Direction::kAlong ? "along" : "across"},
                    {"distance", LengthValue(r, c.distance)},
                    {"length", LengthValue(r, c.length)},
                    {"first", c.first},
                    {"second", c.second >= 0 ? Json(c.second) : Json(nullptr)}});
  j["cuts"] = std::move(cuts);
  j["cutLength"] = LengthValue(r, l.cutLength);
  return j;
}

// Unlike a sheet, a bar has no list of pieces: its cuts are plain positions along the length, and
// its parts carry their thickness as well.
Json Bar(const CutReport& r, const cut::BarResult& b) {
  const cut::BarLayout& l = b.layout;
  const cut::StockItem& item = r.stock[b.stock];
  Json j = StockOf(r, item);
  j["count"] = b.count;
  Json parts = Json::array();
  for (const cut::BarItem& i : l.items) {
    const cut::Part& part = r.parts[static_cast<std::size_t>(i.item)];
    const cut::PartSize size = cut::Ordered(part);
    parts.push_back({{"name", part.name},
                     {"x", LengthValue(r, i.x)},
                     {"length", LengthValue(r, size.length)},
                     {"width", LengthValue(r, size.width)},
                     {"thickness", LengthValue(r, size.thickness)}});
  }
  j["parts"] = std::move(parts);
  Json cuts = Json::array();
  for (cut::Length c : l.cuts) cuts.push_back(LengthValue(r, c));
  j["cuts"] = std::move(cuts);
  // Each cut crosses the bar's full width, so four cuts through a 45 mm bar make 180 mm. The
  // product is formed in cut::Length, before the change to the report's unit.
  j["cutLength"] = LengthValue(r, item.width * static_cast<cut::Length>(l.cuts.size()));
  return j;
}

}  // namespace

std::string RenderCutJson(const CutReport& r) {
  Json doc;
  doc["units"] = r.unit;
  doc["inputs"] = r.inputs;
  doc["stockFile"] = r.stockFile;
  Json sheets = Json::array();
  for (const cut::SheetResult& s : r.result.sheets) sheets.push_back(Sheet(r, s));
  doc["sheets"] = std::move(sheets);
  Json bars = Json::array();
  for (const cut::BarResult& b : r.result.bars) bars.push_back(Bar(r, b));
  doc["bars"] = std::move(bars);
  Json unplaced = Json::array();
  // Uses the same grouped lines as the printed page, and adds fitsNowhere for scripts.
  for (const UnplacedLine& u : UnplacedLines(r))
    unplaced.push_back({{"name", u.name},
                        {"count", u.count},
                        {"reason", u.reason},
                        {"fitsNowhere", u.fitsNowhere}});
  doc["unplaced"] = std::move(unplaced);
  Json buy = Json::array();
  for (const cut::BuyLine& line : r.result.buy) {
    const cut::StockItem& item = r.stock[line.stock];
    buy.push_back({{"material", item.material},
                   {"kind", item.kind == cut::StockKind::kSheet ? "sheet" : "bar"},
                   {"thickness", LengthValue(r, item.thickness)},
                   {"length", LengthValue(r, item.length)},
                   {"width", LengthValue(r, item.width)},
                   {"count", line.count},
                   {"price", Price(line.price)},
                   {"cost", line.price ? Json(Rounded(line.cost)) : Json(nullptr)}});
  }
  doc["buy"] = std::move(buy);
  const cut::Totals& t = r.result.totals;
  // The cost is written even if some stock had no price, so a reader must check costComplete
  // before taking it as the full sum; partsWithoutWeight does the same for the weight.
  doc["totals"] = {{"cost", Rounded(t.cost)},
                   {"costComplete", t.costComplete},
                   {"weight", Rounded(t.weight)},
                   {"partsWithoutWeight", t.partsWithoutWeight},
                   {"cuts", t.cuts},
                   {"cutLength", LengthValue(r, cut::FromMm(t.cutLength))}};
  doc["notes"] = r.result.notes;
  // Names and notes enter the document unchecked, and by default dump throws on invalid UTF-8.
  // With `replace`, bad bytes become U+FFFD and the rest is still written. The `false` leaves
  // characters beyond ASCII unescaped.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace kitroll
