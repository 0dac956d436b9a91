#pragma once

// The stock file as the commands read it, before any model.

#include <string>
#include <vector>

#include "arguments.h"
#include "cut/stock.h"

namespace kitroll {

// Reads `args.stock` with its lengths in `args.units`; false after saying on stderr each
// line that cannot be read ("FILE:LINE: what is wrong"), or why the file cannot be.
bool ReadStockFile(const CensusArguments& args, std::vector<cut::StockItem>& stock);

}  // namespace kitroll
