// The page's totals and the numbers they read, on tables made by hand, their sums worked by
// hand.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "output/page_numbers.h"
#include "output/page_totals.h"

namespace {

using kitroll::OutputRow;
using kitroll::OutputTable;

OutputRow Row(int level, std::vector<std::int64_t> counts,
              std::vector<std::optional<std::string>> texts) {
  OutputRow row;
  row.level = level;
  row.name = "Row" + std::to_string(level);
  row.counts = std::move(counts);
  row.texts = std::move(texts);
  return row;
}

TEST(PageTotals, NestedRowsCountTheirCountTimesTheirAssemblies) {
  // A lone part; an assembly of 3 holding 2 parts and a sub-assembly of 2 that holds 5 parts
  // without an area; over two censuses, 1 + 1 of the lone part.
  OutputTable table{{"Volume", "MATERIAL", "area"}, {}};
  table.rows = {Row(0, {1, 1}, {"4", "oak", "3"}),   Row(0, {3, 0}, {"", "", "9"}),
                Row(1, {2, 0}, {"1", "ash", "1.5"}), Row(1, {2, 0}, {"", "", ""}),
                Row(2, {5, 0}, {"x", "ash", ""}),    Row(0, {1, 0}, {"1", std::nullopt, "2"})};
  const kitroll::PageTotals totals = kitroll::TotalsOf(table);
  ASSERT_EQ(totals.material, 1u);
  EXPECT_EQ(totals.summed, (std::vector<std::size_t>{2, 0}));  // area, volume
  EXPECT_EQ(totals.assemblies, 2);
  ASSERT_EQ(totals.materials.size(), 3u);
  struct Want {
    std::string material;
    std::int64_t pieces;
    double area, volume;
    std::int64_t noArea, noVolume;
  };
  const std::vector<Want> want = {
      {"oak", 2, 6, 8, 0, 0},
      {"ash", 36, 9, 6, 30, 30},  // 3 x 2 with 1.5 and 1; 3 x 2 x 5 with none
      {"", 1, 2, 1, 0, 0},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    const kitroll::MaterialTotals& m = totals.materials[i];
    SCOPED_TRACE(want[i].material);
    EXPECT_EQ(m.material, want[i].material);
    EXPECT_EQ(m.pieces, want[i].pieces);
    EXPECT_DOUBLE_EQ(m.sums[0].sum, want[i].area);
    EXPECT_DOUBLE_EQ(m.sums[1].sum, want[i].volume);
    EXPECT_EQ(m.sums[0].without, want[i].noArea);
    EXPECT_EQ(m.sums[1].without, want[i].noVolume);
    EXPECT_EQ(m.unsure, 0);
  }
  EXPECT_EQ(totals.all.pieces, 39);
  EXPECT_DOUBLE_EQ(totals.all.sums[0].sum, 17);
  EXPECT_EQ(totals.all.sums[0].without, 30);
}

TEST(PageTotals, PiecesOfAFilesTableAreEachFilesTotalsAddedUp) {
  // Two bikes of 2 wheels in the first file, one bike of 2 wheels in the second: 6 wheels,
  // not the 3 bikes times 4 wheels that the rows' summed counts would make.
  OutputTable table{{"Material"}, {}};
  table.rows = {Row(0, {2, 1}, {""}), Row(1, {2, 2}, {"rubber"})};
  const kitroll::PageTotals totals = kitroll::TotalsOf(table);
  EXPECT_FALSE(totals.tooMany);
  EXPECT_EQ(totals.all.pieces, 6);
}

TEST(PageTotals, PiecesBeyond63BitsGiveNoTotals) {
  const std::int64_t big = std::int64_t{1} << 40;
  for (const std::vector<OutputRow>& rows :
       {std::vector<OutputRow>{Row(0, {big}, {"oak"}), Row(1, {big}, {"oak"})},
        std::vector<OutputRow>{Row(0, {INT64_MAX}, {"oak"}), Row(0, {1}, {"oak"})}}) {
    OutputTable table{{"Material"}, rows};
    const kitroll::PageTotals totals = kitroll::TotalsOf(table);
    EXPECT_TRUE(totals.tooMany);
    EXPECT_EQ(totals.all.pieces, 0);
  }
}

TEST(PageTotals, PiecesWhoseRowsHideDifferencesAreSaid) {
  OutputTable table{{"Material", "weight"}, {}};
  table.rows = {Row(0, {2}, {"oak", "1"}), Row(0, {3}, {"oak", "2"}), Row(1, {4}, {"oak", "1"}),
                Row(0, {5}, {"oak", "1"}), Row(0, {7}, {"oak", "1"})};
  table.rows[0].note.varying = {1};  // its weights differ
  table.rows[1].note.groups = 1;     // its assemblies differ: its parts' counts are the first's
  table.rows[3].note.varying = {0};  // its materials differ
  const kitroll::PageTotals totals = kitroll::TotalsOf(table);
  EXPECT_EQ(totals.material, 0u);
  EXPECT_EQ(totals.all.pieces, 2 + 12 + 5 + 7);
  EXPECT_EQ(totals.all.unsure, 2 + 12 + 5);
}

TEST(PageTotals, WithoutAMaterialColumnOneLineTotalsAll) {
  OutputTable table{{"Materials", "size"}, {}};
  table.rows = {Row(0, {2}, {"oak", "1 x 2 x 3"}), Row(0, {1}, {"ash", ""})};
  const kitroll::PageTotals totals = kitroll::TotalsOf(table);
  EXPECT_FALSE(totals.material);
  EXPECT_TRUE(totals.summed.empty());
  ASSERT_EQ(totals.materials.size(), 1u);
  EXPECT_EQ(totals.materials[0].pieces, 3);
}

TEST(PageNumbers, OnlyWholeFiniteNumbersAreSummed) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {{"2.88792", 2.88792}, {"1e3", 1000}, {"-0.5", -0.5}, {"800 x 300 x 18", {}},
               {"23/32", {}},        {"", {}},      {" 5", {}},     {"5 ", {}},
               {"inf", {}},          {"nan", {}},   {"1e999", {}},  {"12mm", {}}};
  for (const auto& c : cases) EXPECT_EQ(kitroll::NumberOf(c.text), c.number) << c.text;
}

TEST(PageNumbers, MeasureColumnsAndColumnsOfNumbersAlignAsNumbers) {
  OutputTable table{{"LENGTH", "Price", "Note", "Empty", "Size", "Mixed"}, {}};
  table.rows = {Row(0, {1}, {"", "12.5", "part 1", "", "800 x 300 x 18", "3"}),
                Row(0, {1}, {"x", "7", "2", std::nullopt, "1 x 2", "three"})};
  EXPECT_EQ(kitroll::NumberColumns(table),
            (std::vector<bool>{true, true, false, false, true, false}));
}

TEST(PageNumbers, SumsShowSixDigitsWithoutTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{44, "44"},
               {0.1 + 0.2, "0.3"},
               {28.568734, "28.5687"},
               {49538880, "49538880"},
               {0, "0"},
               {0.000123456789, "0.000123457"},
               {-2.5, "-2.5"}};
  for (const auto& c : cases) EXPECT_EQ(kitroll::SumText(c.value), c.text) << c.value;
}

}  // namespace
