#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cut/cut_plan.h"
#include "layout_check.h"

namespace {

using cut::Part;

struct Planned {
  std::vector<Part> parts;
  std::vector<cut::StockItem> stock;
  cut::CutResult result;
};

// The plan of `parts` on the stock of a CSV text, held to the independent check.
Planned Plan(const std::vector<Part>& parts, const std::string& csv) {
  Planned p;
  p.parts = parts;
  auto read = cut::ParseStock(csv, "stock.csv");
  EXPECT_TRUE(read.errors.empty()) << read.errors[0];
  p.stock = read.items;
  p.result = cut::PlanCuts(parts, p.stock);
  for (const std::string& bad : cutcheck::CheckResult(p.result, parts, p.stock))
    ADD_FAILURE() << bad;
  return p;
}

const std::string kHeader = "material,kind,thickness,length,width,price,kerf,trim,grain,density\n";
const std::string kOak = kHeader + "oak,sheet,18,2440,1220,40,4,10,yes,700\n";

TEST(Match, PartsOfAMaterialWithoutStockAreNotCutButDoNotFail) {
  const auto p = Plan({{"Hinge", "steel", 50, 30, 2, {}}, {"Side", "OAK", 700, 500, 18, {}}}, kOak);
  ASSERT_EQ(p.result.unplaced.size(), 1u);
  EXPECT_EQ(p.result.unplaced[0].part, 0);
  EXPECT_EQ(p.result.unplaced[0].reason, "no stock of material steel");
  EXPECT_FALSE(p.result.FitsNowhere());
  EXPECT_EQ(p.result.sheets.size(), 1u);
}

// A bought part or a bare empty of the model has often no size to measure: without stock of
// its material it is not cut, and that is no failure.
TEST(Match, PartsWithoutStockNeedNoSize) {
  const auto p = Plan({{"Screw", "steel", 0, 0, 0, {}}, {"Locator", "", 0, 0, 0, {}}}, kOak);
  ASSERT_EQ(p.result.unplaced.size(), 2u);
  EXPECT_EQ(p.result.unplaced[0].reason, "no stock of material steel");
  EXPECT_EQ(p.result.unplaced[1].reason, "no material");
  EXPECT_FALSE(p.result.FitsNowhere());
}

struct MissCase {
  const char* what;
  Part part;
  std::string reason;
};

class Misses : public testing::TestWithParam<MissCase> {};

TEST_P(Misses, AreNamedWithTheSizesAndFail) {
  const std::string stock =
      kOak + "pine,bar,25,2400,50,3,4,0,,450\n" + "walnut,sheet,18,1220,2440,90,4,10,yes,\n";
  const auto p = Plan({GetParam().part}, stock);
  ASSERT_EQ(p.result.unplaced.size(), 1u);
  EXPECT_EQ(p.result.unplaced[0].reason, GetParam().reason);
  EXPECT_TRUE(p.result.FitsNowhere());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Misses,
    testing::Values(
        MissCase{"too_long",
                 {"Top", "oak", 2500, 600, 18, {}},
                 "2500 x 600 x 18 mm fits on no sheet of oak 18 mm: the largest is 2440 x 1220 mm, "
                 "2412 x 1192 mm trimmed, with its grain"},
        MissCase{"across_the_grain",
                 {"Top", "oak", 1300, 1200, 18, {}},
                 "1300 x 1200 x 18 mm fits on no sheet of oak 18 mm: the largest is 2440 x 1220 "
                 "mm, 2412 x 1192 mm trimmed, with its grain"},
        // It would fit turned, but the grain runs the sheet's short way.
        MissCase{"turned_against_the_grain",
                 {"Top", "walnut", 1500, 1000, 18, {}},
                 "1500 x 1000 x 18 mm fits on no sheet of walnut 18 mm: the largest is 1220 x "
                 "2440 mm, 1192 x 2412 mm trimmed, with its grain"},
        MissCase{"thickness",
                 {"Top", "oak", 600, 400, 18.11, {}},
                 "no sheet of oak is 18.11 mm thick, nor any bar of it"},
        MissCase{"section",
                 {"Rail", "pine", 900, 60, 20, {}},
                 "900 x 60 x 20 mm: no bar of pine has a section that holds 60 x 20 mm (the first "
                 "is 50 x 25 mm)"},
        MissCase{"bar_length",
                 {"Rail", "pine", 3000, 45, 20, {}},
                 "3000 x 45 x 20 mm fits on no bar of pine: the longest whose section holds it is "
                 "2400 mm, 2400 mm trimmed"},
        MissCase{
            "no_size", {"Flat", "oak", 600, 400, 0, {}}, "its size is not known or not above 0"}),
    [](const testing::TestParamInfo<MissCase>& info) { return std::string(info.param.what); });

TEST(Match, ThicknessWithinATenthAndMaterialWithoutCase) {
  const auto p = Plan({{"A", "Oak", 600, 400, 18.1, {}},
                       {"B", "oak", 600, 18, 400, {}},
                       {"C", "OAK", 17.9, 600, 400, {}}},
                      kOak);
  EXPECT_TRUE(p.result.unplaced.empty());
  ASSERT_EQ(p.result.sheets.size(), 1u);
  EXPECT_EQ(p.result.sheets[0].layout.items.size(), 3u);
}

TEST(Match, SectionsHoldPartsEitherWayRound) {
  const auto p = Plan({{"Rail", "pine", 900, 45, 20, {}}, {"Post", "pine", 900, 25, 50, {}}},
                      kOak + "pine,bar,25,2400,50,3,4,0,,450\n");
  EXPECT_TRUE(p.result.unplaced.empty());
  ASSERT_EQ(p.result.bars.size(), 1u);
  EXPECT_EQ(p.result.bars[0].layout.items.size(), 2u);
}

struct SizeCase {
  const char* what;
  std::string smallPrice;
  std::vector<double> lengths;  // mm, each piece 900 mm wide
  int big, small;               // sheets bought of each, worked by hand
};

class Sizes : public testing::TestWithParam<SizeCase> {};

TEST_P(Sizes, ChooseTheCheapestTotal) {
  const SizeCase& c = GetParam();
  const std::string stock = kHeader + "mdf,sheet,18,2000,1000,50,0,0,no,\n" +
                            "mdf,sheet,18,1000,1000," + c.smallPrice + ",0,0,no,\n";
  std::vector<Part> parts;
  for (double l : c.lengths) parts.push_back({"P", "mdf", l, 900, 18, {}});
  const auto p = Plan(parts, stock);
  int big = 0, small = 0;
  for (const cut::BuyLine& b : p.result.buy) (b.stock == 0 ? big : small) += b.count;
  EXPECT_EQ(big, c.big);
  EXPECT_EQ(small, c.small);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sizes,
    testing::Values(
        // Three squares of 900: three small sheets at 20 (60) against two large at 50 (100).
        SizeCase{"small_cheaper", "20", {900, 900, 900}, 0, 3},
        // At 60 the small ones cost 180, and a large with a small one 110.
        SizeCase{"large_cheaper", "60", {900, 900, 900}, 2, 0},
        // No price for one: the least area, three square metres as three small sheets or as
        // a large and a small one, against four as two large; of equal areas the fewer pieces.
        SizeCase{"least_area", "", {900, 900, 900}, 1, 1},
        // A 1900 needs a large sheet; the squares then cost 2 x 20 on small ones (90 in all)
        // against a second large one (100).
        SizeCase{"mixed", "20", {1900, 900, 900}, 1, 2},
        // At 30, two large (100) or three small (90) cost more than the large sheet with two
        // squares and the third on a small one (80).
        SizeCase{"last_sheet_smaller", "30", {900, 900, 900}, 1, 1},
        SizeCase{"mixed_large", "30", {1900, 900, 900}, 2, 0}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.what); });

TEST(Layouts, IdenticalOnesAreWrittenOnceWithTheirCount) {
  // Four doors fill a sheet each; the back is as large but another part, so its sheet is
  // written apart, as is the shelf's.
  std::vector<Part> parts(4, Part{"Door", "mdf", 1000, 1000, 18, {}});
  parts.push_back({"Shelf", "mdf", 1000, 400, 18, {}});
  parts.push_back({"Back", "mdf", 1000, 1000, 18, {}});
  const auto p = Plan(parts, kHeader + "mdf,sheet,18,1000,1000,30,0,0,no,\n");
  ASSERT_EQ(p.result.sheets.size(), 3u);
  int doors = 0, others = 0;
  for (const cut::SheetResult& s : p.result.sheets)
    (parts[s.layout.items.at(0).item].name == "Door" ? doors : others) += s.count;
  EXPECT_EQ(doors, 4);
  EXPECT_EQ(others, 2);
  for (const cut::SheetResult& s : p.result.sheets)
    EXPECT_EQ(s.copies.size(), static_cast<std::size_t>(s.count));
  ASSERT_EQ(p.result.buy.size(), 1u);
  EXPECT_EQ(p.result.buy[0].count, 6);
  EXPECT_EQ(p.result.buy[0].cost, 180);
  EXPECT_EQ(p.result.totals.cost, 180);
}

TEST(Layouts, IdenticalBarsAreWrittenOnceWithTheirCount) {
  const auto p = Plan({{"Rail", "pine", 2400, 45, 20, {}},
                       {"Stile", "pine", 2400, 45, 20, {}},
                       {"Rail", "pine", 2400, 45, 20, {}}},
                      kHeader + "pine,bar,25,2400,50,3,4,0,,450\n");
  ASSERT_EQ(p.result.bars.size(), 2u);
  EXPECT_EQ(p.result.bars[0].count + p.result.bars[1].count, 3);
  for (const cut::BarResult& b : p.result.bars)
    EXPECT_EQ(b.count, p.parts[b.layout.items.at(0).item].name == "Rail" ? 2 : 1);
}

TEST(Totals, CostWeightCutsAndCutLength) {
  // 1000 x 500 x 18 at 700 kg/m3 is 6.3 kg; the second part's own volume 5e6 mm3 is 3.5 kg.
  // On 2440 x 1220, trim 10, kerf 4: four trim cuts (2 x 2440 + 2 x 1192) and the parts' cuts.
  const auto p = Plan({{"A", "oak", 1000, 500, 18, {}},
                       {"B", "oak", 1000, 500, 18, 5e6},
                       {"Hook", "brass", 10, 10, 10, {}}},
                      kOak);
  const cut::Totals& t = p.result.totals;
  EXPECT_DOUBLE_EQ(t.weight, 6.3 + 3.5);
  EXPECT_EQ(t.partsWithoutWeight, 0);
  EXPECT_EQ(t.cost, 40);
  EXPECT_TRUE(t.costComplete);
  EXPECT_GE(t.cuts, 4 + 2);
  EXPECT_GE(t.cutLength, 2 * 2440 + 2 * 1192 + 1000);
}

TEST(Totals, SayWhatTheyLeaveOut) {
  const auto p =
      Plan({{"A", "mdf", 1000, 500, 18, {}}}, kHeader + "mdf,sheet,18,2440,1220,,4,0,no,\n");
  EXPECT_FALSE(p.result.totals.costComplete);
  EXPECT_EQ(p.result.totals.partsWithoutWeight, 1);
  EXPECT_EQ(p.result.totals.weight, 0);
  ASSERT_EQ(p.result.buy.size(), 1u);
  EXPECT_FALSE(p.result.buy[0].price.has_value());
  EXPECT_EQ(p.result.notes,
            (std::vector<std::string>{
                "line 2 (mdf 18 mm, 2440 x 1220 mm): no price, left out of the cost",
                "line 2 (mdf 18 mm, 2440 x 1220 mm): no density, its parts left out "
                "of the weight"}));
}

TEST(Totals, NameTheAssumedKerfTrimAndGrain) {
  const auto p =
      Plan({{"A", "mdf", 1000, 500, 18, {}}},
           "material,kind,thickness,length,width,price,density\nmdf,sheet,18,2440,1220,30,700\n");
  EXPECT_EQ(p.result.notes,
            (std::vector<std::string>{
                "line 2 (mdf 18 mm, 2440 x 1220 mm): no kerf given, 3.2 mm assumed",
                "line 2 (mdf 18 mm, 2440 x 1220 mm): no trim given, 0 mm assumed",
                "line 2 (mdf 18 mm, 2440 x 1220 mm): no grain given, yes assumed"}));
}

TEST(Totals, BarsCountTheirCutsAcrossTheirWidth) {
  // Two rails of 1000 on a 2400 bar 50 wide, no trim: a cut after each, 2 x 50 mm.
  const auto p = Plan({{"R", "pine", 1000, 45, 20, {}}, {"R", "pine", 1000, 45, 20, {}}},
                      kHeader + "pine,bar,25,2400,50,3,4,0,,450\n");
  EXPECT_EQ(p.result.totals.cuts, 2);
  EXPECT_DOUBLE_EQ(p.result.totals.cutLength, 100);
  EXPECT_DOUBLE_EQ(p.result.totals.weight, 2 * 1000 * 45 * 20 * 450e-9);
}

}  // namespace
