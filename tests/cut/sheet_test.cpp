#include <gtest/gtest.h>

#include <vector>

#include "cut/sheet_packer.h"
#include "layout_check.h"

namespace {

using cut::Direction;
using cut::SheetItem;
using cut::SheetSpec;

constexpr cut::Length kMm = 1000;

cut::StockItem Stock(const SheetSpec& s, bool grain) {
  cut::StockItem item;
  item.length = s.length;
  item.width = s.width;
  item.kerf = s.kerf;
  item.trim = s.trim;
  item.grain = grain;
  item.thickness = 18 * kMm;
  return item;
}

// Packs, and holds every layout to the independent check.
std::vector<cut::SheetLayout> Packed(const SheetSpec& s, const std::vector<SheetItem>& items) {
  const auto layouts = cut::PackSheets(s, items);
  std::vector<cutcheck::ItemSize> sizes;
  for (const SheetItem& i : items) sizes.push_back({i.length / 1000.0, i.width / 1000.0});
  const bool grain = !items.empty() && !items[0].mayTurn;
  std::size_t placed = 0;
  for (const auto& l : layouts) {
    for (const std::string& bad : cutcheck::CheckSheet(l, Stock(s, grain), sizes))
      ADD_FAILURE() << bad;
    placed += l.items.size();
  }
  EXPECT_EQ(placed, items.size());
  return layouts;
}

struct SheetCase {
  const char* what;
  SheetSpec sheet;
  std::vector<SheetItem> items;
  std::size_t sheets;  // worked by hand
  std::size_t cuts;
  cut::Length cutLength;
};

class SheetCases : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetCases, GiveTheSheetsAndCutsWorkedByHand) {
  const SheetCase& c = GetParam();
  const auto layouts = Packed(c.sheet, c.items);
  EXPECT_EQ(layouts.size(), c.sheets);
  std::size_t cuts = 0;
  cut::Length length = 0;
  for (const auto& l : layouts) {
    cuts += l.cuts.size();
    length += l.cutLength;
  }
  EXPECT_EQ(cuts, c.cuts);
  EXPECT_EQ(length, c.cutLength);
}

const SheetItem kHalf{500 * kMm, 500 * kMm, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetCases,
    testing::Values(
        // Two squares side by side, the kerf between them exactly there: one cut across.
        SheetCase{
            "kerf_fits", {1004 * kMm, 500 * kMm, 4 * kMm, 0}, {kHalf, kHalf}, 1, 1, 500 * kMm},
        // One micrometre short of room for the kerf: the second square needs a sheet of its own,
        // and each sheet one cut across to free its square.
        SheetCase{"kerf_misses",
                  {1003 * kMm + 999, 500 * kMm, 4 * kMm, 0},
                  {kHalf, kHalf},
                  2,
                  2,
                  1000 * kMm},
        // Without kerf they touch.
        SheetCase{"no_kerf", {1000 * kMm, 500 * kMm, 0, 0}, {kHalf, kHalf}, 1, 1, 500 * kMm},
        // One part in a corner: across at 600 (500 long), then along at 300 in the strip (600
        // long), less sawing than along first (1000 + 300).
        SheetCase{"one_part",
                  {1000 * kMm, 500 * kMm, 0, 0},
                  {{600 * kMm, 300 * kMm, false}},
                  1,
                  2,
                  1100 * kMm},
        // Trim 10 and kerf 4 leave 972 x 572: the four trim cuts (two along, 1000; two across the
        // 572 between them) free a part of exactly that size.
        SheetCase{"trim_only",
                  {1000 * kMm, 600 * kMm, 4 * kMm, 10 * kMm},
                  {{972 * kMm, 572 * kMm, false}},
                  1,
                  4,
                  2 * 1000 * kMm + 2 * 572 * kMm},
        // Four quarters of a 1000 x 1000 sheet with no kerf: a first cut and one in each half.
        SheetCase{"quarters",
                  {1000 * kMm, 1000 * kMm, 0, 0},
                  {kHalf, kHalf, kHalf, kHalf},
                  1,
                  3,
                  2000 * kMm},
        // Turning lets two 600 x 400 stand side by side across a 800 x 600 sheet.
        SheetCase{"turned",
                  {800 * kMm, 600 * kMm, 0, 0},
                  {{600 * kMm, 400 * kMm, true}, {600 * kMm, 400 * kMm, true}},
                  1,
                  1,
                  600 * kMm},
        // With the grain they cannot turn: one on each sheet.
        SheetCase{"grain",
                  {800 * kMm, 600 * kMm, 0, 0},
                  {{600 * kMm, 400 * kMm, false}, {600 * kMm, 400 * kMm, false}},
                  2,
                  4,
                  2 * (600 * kMm + 600 * kMm)}),
    [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.what); });

TEST(SheetCuts, NameThePieceTheDirectionAndTheDistance) {
  // A part of 600 x 300 in the corner of 1000 x 500, kerf 4: the first cut runs across the
  // sheet 600 from its end, the second along the 600 strip, 300 from its edge.
  const auto layouts = Packed({1000 * kMm, 500 * kMm, 4 * kMm, 0}, {{600 * kMm, 300 * kMm, false}});
  ASSERT_EQ(layouts.size(), 1u);
  const auto& cuts = layouts[0].cuts;
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[0].piece, 0);
  EXPECT_EQ(cuts[0].direction, Direction::kAcross);
  EXPECT_EQ(cuts[0].distance, 600 * kMm);
  EXPECT_EQ(cuts[0].length, 500 * kMm);
  EXPECT_EQ(cuts[1].piece, cuts[0].first);
  EXPECT_EQ(cuts[1].direction, Direction::kAlong);
  EXPECT_EQ(cuts[1].distance, 300 * kMm);
  const auto& pieces = layouts[0].pieces;
  EXPECT_EQ(pieces[cuts[0].second].rect.x, 604 * kMm);
  EXPECT_EQ(pieces[cuts[0].second].rect.length, 396 * kMm);
  EXPECT_EQ(pieces[cuts[0].second].use, cut::PieceUse::kOffcut);
  EXPECT_EQ(pieces[cuts[1].first].use, cut::PieceUse::kPart);
  EXPECT_EQ(pieces[cuts[1].second].rect.width, 196 * kMm);
}

TEST(SheetCuts, TrimTheEdgesFirst) {
  const auto layouts = Packed({1000 * kMm, 600 * kMm, 4 * kMm, 10 * kMm}, {kHalf});
  const auto& l = layouts.at(0);
  ASSERT_GE(l.cuts.size(), 4u);
  for (int c = 0; c < 4; ++c) {
    const cut::Cut& cut = l.cuts[c];
    EXPECT_EQ(l.pieces[cut.second].use == cut::PieceUse::kTrim ||
                  l.pieces[cut.first].use == cut::PieceUse::kTrim,
              true)
        << "cut " << c;
  }
  EXPECT_EQ(l.items.at(0).x, 14 * kMm);
  EXPECT_EQ(l.items.at(0).y, 14 * kMm);
}

TEST(SheetPacking, FindsAPerfectTiling) {
  // 1000 x 1000 cut along at 600; below, across at 350 and the 650 along at 250; above, across
  // at 700, the 700 along at 150 and the 300 across at 120: seven parts that fill one sheet.
  const std::vector<SheetItem> items = {
      {350 * kMm, 600 * kMm, false}, {650 * kMm, 250 * kMm, false}, {650 * kMm, 350 * kMm, false},
      {700 * kMm, 150 * kMm, false}, {700 * kMm, 250 * kMm, false}, {120 * kMm, 400 * kMm, false},
      {180 * kMm, 400 * kMm, false}};
  EXPECT_EQ(Packed({1000 * kMm, 1000 * kMm, 0, 0}, items).size(), 1u);
}

TEST(SheetPacking, IsTheSameEveryTime) {
  std::vector<SheetItem> items;
  for (int i = 0; i < 60; ++i)
    items.push_back({(100 + i * 37 % 700) * kMm, (50 + i * 53 % 400) * kMm, i % 2 == 0});
  for (SheetItem& i : items)
    if (i.width > i.length) std::swap(i.width, i.length);
  const SheetSpec s{2800 * kMm, 2070 * kMm, 4 * kMm, 10 * kMm};
  const auto a = Packed(s, items);
  const auto b = cut::PackSheets(s, items);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].items.size(), b[i].items.size());
    for (std::size_t j = 0; j < a[i].items.size(); ++j) {
      EXPECT_EQ(a[i].items[j].item, b[i].items[j].item);
      EXPECT_EQ(a[i].items[j].x, b[i].items[j].x);
      EXPECT_EQ(a[i].items[j].y, b[i].items[j].y);
    }
  }
}

TEST(SheetFit, AllowsTurningOnlyWithoutGrain) {
  const SheetSpec s{500 * kMm, 1000 * kMm, 4 * kMm, 0};
  EXPECT_FALSE(cut::Fits(s, {600 * kMm, 300 * kMm, false}));
  EXPECT_TRUE(cut::Fits(s, {600 * kMm, 300 * kMm, true}));
  const auto layouts = Packed(s, {{600 * kMm, 300 * kMm, true}});
  EXPECT_TRUE(layouts.at(0).items.at(0).turned);
}

}  // namespace
