#pragma once

// The census's weight column: with a stock file, each node's weight in kilograms from the
// density of the stock that its material and thickness match, and its volume where it has
// one, else its box.

#include <vector>

#include "arguments.h"
#include "attrib/attrib_table.h"
#include "cut/stock.h"
#include "load_inputs.h"

namespace kitroll {

// What the import is to look up: `attribs`, and with a stock file and a column named weight
// (without case) also the material and the sizes that the weight needs, under ids of their
// own past the table's.
AttribTable WeightLookups(const CensusArguments& args, const AttribTable& attribs);

// The columns that the models' own properties are to give: `attribs` less the weight column
// where a stock file gives it.
AttribTable ModelColumns(const CensusArguments& args, const AttribTable& attribs);

// Gives every node of the loaded scenes its weight as the weight column's text, or none
// where its material has no stock with a density or its sizes are unknown.
void FillWeights(const CensusArguments& args, const AttribTable& attribs,
                 const std::vector<cut::StockItem>& stock, std::vector<LoadedInput>& loaded);

}  // namespace kitroll
