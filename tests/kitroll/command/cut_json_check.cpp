/*
 * Rebuilds a cut::CutResult, with the parts and stock that it refers to by index, from the JSON
 * text, and passes all three to cutcheck::CheckResult, whose findings become the problems
 * returned. Sheets, bars and unplaced parts are appended in that order to one parts list, so an
 * index is the list's size at the moment a part is added. Layout measures are converted to
 * cut::Length, while the parts keep plain millimetres. PartList then turns such parts into sorted
 * text for a test to compare.
 */
#include "cut_json_check.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "layout_check.h"

namespace kitroll_test {

namespace {

using nlohmann::json;

// A string or null here throws a json::exception, which CheckCutJson turns into a problem.
cut::Length Um(const json& mm) {
  return cut::FromMm(mm.get<double>());
}

cut::StockItem StockOf(const json& layout, cut::StockKind kind) {
  cut::StockItem item;
  item.material = layout.at("material").get<std::string>();
  item.kind = kind;
  item.thickness = Um(layout.at("thickness"));
  item.length = Um(layout.at("length"));
  item.width = Um(layout.at("width"));
  item.kerf = Um(layout.at("kerf"));
  item.trim = Um(layout.at("trim"));
  // Read for sheets only, as at() throws on a missing key and a bar need not have this one.
  if (kind == cut::StockKind::kSheet) item.grain = layout.at("grain").get<bool>();
  return item;
}

cut::PieceUse UseNamed(const std::string& use) {
  // Any word but these three is read as an offcut.
  return use == "divided" ? cut::PieceUse::kDivided
         : use == "part"  ? cut::PieceUse::kPart
         : use == "trim"  ? cut::PieceUse::kTrim
                          : cut::PieceUse::kOffcut;
}

// The layout's parts added `count` times, each copy's indices into `parts`.
template <class Result>
void AddCopies(const json& layout, const cut::StockItem& item, std::vector<cut::Part>& parts,
               Result& result) {
  result.count = layout.at("count").get<int>();
  // With 5 parts already listed, a layout of 2 parts and a count of 3 gives the copies {5, 6}, {7,
  // 8} and {9, 10}.
  for (int c = 0; c < result.count; ++c) {
    std::vector<int> copy;
    for (const json& p : layout.at("parts")) {
      copy.push_back(static_cast<int>(parts.size()));
      parts.push_back(
          {p.at("name").get<std::string>(),
           item.material,
           p.at("length").get<double>(),
           p.at("width").get<double>(),
           p.contains("thickness") ? p.at("thickness").get<double>() : cut::ToMm(item.thickness),
           {}});
    }
    result.copies.push_back(copy);
  }
}

}  // namespace

CheckedCut CheckCutJson(const std::string& text) {
  CheckedCut checked;
  cut::CutResult result;
  std::vector<cut::StockItem> stock;
  try {
    const json doc = json::parse(text);
    for (const json& s : doc.at("sheets")) {
      cut::SheetResult r;
      r.stock = static_cast<int>(stock.size());
      stock.push_back(StockOf(s, cut::StockKind::kSheet));
      // Taken before AddCopies grows the list: pieces and items refer to the first copy's parts.
      // If first is 5, the layout's part 1 is item 6.
      const int first = static_cast<int>(checked.parts.size());
      AddCopies(s, stock.back(), checked.parts, r);
      for (const json& p : s.at("pieces")) {
        cut::Piece piece;
        piece.rect = {Um(p.at("x")), Um(p.at("y")), Um(p.at("length")), Um(p.at("width"))};
        piece.use = UseNamed(p.at("use").get<std::string>());
        if (p.contains("part")) piece.item = first + p.at("part").get<int>();
        r.layout.pieces.push_back(piece);
      }
      // Has to follow the pieces, because each cut writes its own index back into the piece it
      // divides.
      for (std::size_t c = 0; c < s.at("cuts").size(); ++c) {
        const json& j = s.at("cuts")[c];
        cut::Cut cut;
        cut.piece = j.at("piece").get<int>();
        cut.direction =
            j.at("direction") == "along" ? cut::Direction::kAlong : cut::Direction::kAcross;
        cut.distance = Um(j.at("distance"));
        cut.length = Um(j.at("length"));
        cut.first = j.at("first").get<int>();
        // -1 stands for a null second piece.
        cut.second = j.at("second").is_null() ? -1 : j.at("second").get<int>();
        r.layout.cuts.push_back(cut);
        // The piece it divides is said to be divided by it.
        if (cut.piece >= 0 && cut.piece < static_cast<int>(r.layout.pieces.size()))
          r.layout.pieces[static_cast<std::size_t>(cut.piece)].cut = static_cast<int>(c);
      }
      for (std::size_t i = 0; i < s.at("parts").size(); ++i) {
        const json& p = s.at("parts")[i];
        r.layout.items.push_back({first + static_cast<int>(i), Um(p.at("x")), Um(p.at("y")),
                                  p.at("turned").get<bool>()});
      }
      r.layout.cutLength = Um(s.at("cutLength"));
      result.sheets.push_back(std::move(r));
    }
    for (const json& b : doc.at("bars")) {
      cut::BarResult r;
      r.stock = static_cast<int>(stock.size());
      stock.push_back(StockOf(b, cut::StockKind::kBar));
      const int first = static_cast<int>(checked.parts.size());
      AddCopies(b, stock.back(), checked.parts, r);
      for (std::size_t i = 0; i < b.at("parts").size(); ++i)
        r.layout.items.push_back({first + static_cast<int>(i), Um(b.at("parts")[i].at("x"))});
      for (const json& c : b.at("cuts")) r.layout.cuts.push_back(Um(c));
      result.bars.push_back(std::move(r));
    }
    for (const json& u : doc.at("unplaced")) {
      // A line with count 2 becomes two entries, each with a part of its own.
      for (int c = 0; c < u.at("count").get<int>(); ++c) {
        result.unplaced.push_back({static_cast<int>(checked.parts.size()),
                                   u.at("reason").get<std::string>(),
                                   u.at("fitsNowhere").get<bool>()});
        // The zero thickness is what makes PartList leave these parts out.
        checked.parts.push_back({u.at("name").get<std::string>(), "", 0, 0, 0, {}});
      }
    }
    // Copied as written, not added up from the layouts.
    result.totals.cuts = doc.at("totals").at("cuts").get<long>();
    result.totals.cutLength = doc.at("totals").at("cutLength").get<double>();
  } catch (const json::exception& e) {
    checked.problems.push_back(std::string("the JSON cannot be read: ") + e.what());
    // The result is only partly filled here, so it is not checked; the parts read so far are still
    // returned.
    return checked;
  }
  checked.problems = cutcheck::CheckResult(result, checked.parts, stock);
  return checked;
}

std::vector<std::string> PartList(const std::vector<cut::Part>& parts) {
  std::vector<std::string> list;
  for (const cut::Part& p : parts) {
    if (p.thickness <= 0) continue;
    double d[3] = {p.length, p.width, p.thickness};
    // Largest first, so a part of 300 x 18 x 1800 reads "1800 x 300 x 18" however its sides were
    // named.
    std::sort(d, d + 3, [](double a, double b) { return a > b; });
    char text[128];
    // %g keeps six significant digits and drops trailing zeros: 764.0 prints as 764, 1234.567 as
    // 1234.57.
    std::snprintf(text, sizeof text, " %g x %g x %g", d[0], d[1], d[2]);
    list.push_back(p.name + text);
  }
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace kitroll_test
