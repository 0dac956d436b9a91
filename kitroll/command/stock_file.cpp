#include "stock_file.h"

#include "command_steps.h"
#include "platform/read_file.h"

namespace kitroll {

bool ReadStockFile(const CensusArguments& args, std::vector<cut::StockItem>& stock) {
  cut::StockOptions options;
  options.mmPerUnit = modelimport::MillimetresPer(args.units);
  std::string text, error;
  // One byte more than is read, so that the stock reader names a file too large.
  if (!platform::ReadWholeFile(args.stock, text, error, options.maxBytes + 1)) {
    Say(error);
    return false;
  }
  const cut::StockRead read = cut::ParseStock(text, args.stock, options);
  for (const std::string& line : read.errors) Say(line);
  stock = read.items;
  return read.errors.empty();
}

}  // namespace kitroll
