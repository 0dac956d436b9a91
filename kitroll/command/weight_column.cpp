/*
 * Fills the weight column in two steps around an import. Before it, WeightLookups adds the
 * material and size lookups to the table and ModelColumns takes the weight column out; after it,
 * FillWeights reads those lookups back from each node, matches the part to the stock and stores
 * the weight as text under the column's id. The lookup ids are worked out afresh in both steps, so
 * both need the same arguments and the same table.
 */
#include "weight_column.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "attrib/attrib_store.h"
#include "census_run.h"
#include "cut/match.h"
#include "cut_parts.h"
#include "import/measure_text.h"
#include "import/assimp_text.h"
#include "rows/object_walk.h"

namespace kitroll {

namespace {

const AttribDef* WeightColumn(const AttribTable& attribs) {
  const auto at = std::find_if(attribs.begin(), attribs.end(), [](const AttribDef& def) {
    return modelimport::SameNoCase(def.name, "weight");
  });
  return at == attribs.end() ? nullptr : &*at;
}

// The material's and the sizes' lookups, numbered past every id of the table.
AttribTable PartLookupsPast(const CensusArguments& args, const AttribTable& attribs) {
  AttribTable lookups;
  std::string error;
  // "Material" always names a column.
  PartLookups(args.materialBy, lookups, error);
  // Shifting by the highest id keeps the lookups clear of the columns: where the table's highest
  // is 7, a lookup with id 2 becomes 9.
  std::int32_t past = 0;
  for (const AttribDef& def : attribs) past = std::max(past, def.id);
  for (AttribDef& def : lookups) def.id += past;
  return lookups;
}

// In the import's unit, as the sizes were measured.
std::optional<double> Weight(cut::Part part, double mmPerUnit,
                             const std::vector<cut::StockItem>& stock) {
  part.length *= mmPerUnit;
  part.width *= mmPerUnit;
  part.thickness *= mmPerUnit;
  // A volume scales by the cube of the unit: with 10 mm to the unit, 2 cubic units are 2000 cubic
  // millimetres.
  if (part.volume) *part.volume *= mmPerUnit * mmPerUnit * mmPerUnit;
  const cut::PartSize size = cut::Ordered(part);
  const cut::Match match = cut::MatchPart(part, size, stock);
  // The family holds indexes into `stock`; the first item in its order that has a density decides.
  for (int s : match.family) {
    if (!stock[static_cast<std::size_t>(s)].density) continue;
    const double volume = part.volume && std::isfinite(*part.volume) && *part.volume > 0
                              ? *part.volume
                              : part.length * part.width * part.thickness;
    // The factor turns cubic millimetres into cubic metres: a box of 600 x 400 x 18 mm is
    // 4,320,000 mm³, or 0.00432 m³, which at a density of 700 weighs 3.024 kg.
    return *stock[static_cast<std::size_t>(s)].density * volume * 1e-9;
  }
  return std::nullopt;
}

// The stored length counts the terminating zero, so an empty text is stored as one byte.
void Put(INode* node, std::int32_t id, const std::string& text) {
  char* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1), id);
}

}  // namespace

AttribTable ModelColumns(const CensusArguments& args, const AttribTable& attribs) {
  const AttribDef* weight = args.stock.empty() ? nullptr : WeightColumn(attribs);
  AttribTable columns;
  // Compared by address, not by name, so just the column that FillWeights writes to is left out; a
  // second column named weight stays.
  for (const AttribDef& def : attribs)
    if (&def != weight) columns.push_back(def);
  return columns;
}

AttribTable WeightLookups(const CensusArguments& args, const AttribTable& attribs) {
  AttribTable lookups = attribs;
  if (args.stock.empty() || WeightColumn(attribs) == nullptr) return lookups;
  const AttribTable parts = PartLookupsPast(args, attribs);
  lookups.insert(lookups.end(), parts.begin(), parts.end());
  return lookups;
}

void FillWeights(const CensusArguments& args, const AttribTable& attribs,
                 const std::vector<cut::StockItem>& stock, std::vector<LoadedInput>& loaded) {
  const AttribDef* column = WeightColumn(attribs);
  if (column == nullptr) return;
  // Gives the same ids as WeightLookups gave the import, which is how PartOf finds the texts on
  // the nodes.
  const AttribTable lookups = PartLookupsPast(args, attribs);
  const double mmPerUnit = modelimport::MillimetresPer(args.units);
  for (LoadedInput& input : loaded) {
    if (!input.loaded) continue;
    // Every node, group members below their heads included.
    const std::vector<INode*> selection = SelectAll(input.scene);
    ForEachObject(selection.data(), selection.size(), true, [&](INode* node, int) {
      const std::optional<double> kg = Weight(PartOf(node, lookups), mmPerUnit, stock);
      const std::optional<std::string> text = kg ? modelimport::MeasureText(*kg) : std::nullopt;
      // A weight that the file gives itself is not the stock's: none where none is known.
      Put(node, column->id, text ? *text : "");
    });
  }
}

}  // namespace kitroll
