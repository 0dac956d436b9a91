// The stock file: one line per size of sheet or bar that can be bought, as CSV with a header
// row. Sizes are read in the file's unit and kept in micrometres; every line that cannot be
// read is refused as "FILE:LINE: what is wrong".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cut/length.h"

namespace cut {

enum class StockKind { kSheet, kBar };

// What a line leaves out is assumed; these are the assumptions, which outputs name.
constexpr double kDefaultKerfMm = 3.2;  // a common panel-saw blade
constexpr double kDefaultTrimMm = 0;    // the factory edges are used as they come
constexpr bool kDefaultGrain = true;    // parts keep their length along the sheet's

struct StockItem {
  int line = 0;          // where the file lists it
  std::string material;  // as written; matched without case
  StockKind kind = StockKind::kSheet;
  Length thickness = 0;
  Length length = 0;  // a sheet's length is the way its grain runs
  Length width = 0;
  std::optional<double> price;  // per piece; none when the file gives none
  Length kerf = 0;
  Length trim = 0;                // off each edge of a sheet, each end of a bar
  bool grain = kDefaultGrain;     // true: a part's length runs along the sheet's length
  std::optional<double> density;  // kg/m^3
  bool kerfAssumed = false, trimAssumed = false, grainAssumed = false;
};

struct StockOptions {
  double mmPerUnit = 1;   // the unit of thickness, length, width, kerf and trim
  bool allErrors = true;  // false: stop at the first bad line
  std::size_t maxBytes = 1 << 20;
  std::size_t maxItems = 10000;
};

struct StockRead {
  std::vector<StockItem> items;
  std::vector<std::string> errors;  // "FILE:LINE: what is wrong"; none when the file is good
};

StockRead ParseStock(std::string_view text, const std::string& fileName,
                     const StockOptions& options = {});

// The usable length of a sheet's or bar's side once trimmed: the trim and the saw's kerf
// beside it come off each end (nothing when there is no trim).
Length Usable(Length side, Length trim, Length kerf);

}  // namespace cut
