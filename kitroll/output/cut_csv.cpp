// The shopping list for a spreadsheet or an order form: one record per size of stock bought.

#include "output/csv_output.h"
#include "output/cut_report.h"

namespace kitroll {

std::string RenderCutCsv(const CutReport& r) {
  std::string out;
  AppendCsvRecord(
      out, {"material", "kind", "thickness", "length", "width", "count", "price", "cost"}, true);
  // The material is the only text a spreadsheet could take for a formula.
  const std::vector<bool> numbers = {false, false, true, true, true, true, true, true};
  for (const cut::BuyLine& line : r.result.buy) {
    const cut::StockItem& item = r.stock[line.stock];
    AppendCsvRecord(
        out,
        {item.material, item.kind == cut::StockKind::kSheet ? "sheet" : "bar",
         LengthText(r, item.thickness), LengthText(r, item.length), LengthText(r, item.width),
         std::to_string(line.count), line.price ? Decimal2(*line.price) : "",
         line.price ? Decimal2(line.cost) : ""},
        true, numbers);
  }
  return out;
}

}  // namespace kitroll
