// The independent check must catch what a faulty packer could give: each case spoils one
// sound layout in one way.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cut/cut_plan.h"
#include "layout_check.h"

namespace {

using cut::Part;

// Parts are given in millimetres and stock in micrometres, so the 18 mm oak parts belong to the
// sheet of thickness 18000. The pine rails are 45 by 20 in a 50 by 25 section, and both fit one
// bar: 14 for trim and kerf, 800, 4 for the kerf and 800 make 1618 of the 1986 mm before the far
// trim cut.
struct Fixture {
  std::vector<Part> parts{{"Side", "oak", 700, 400, 18, {}},  {"Side", "oak", 700, 400, 18, {}},
                          {"Shelf", "oak", 560, 300, 18, {}}, {"Lid", "oak", 300, 300, 18, {}},
                          {"Rail", "pine", 800, 45, 20, {}},  {"Rail", "pine", 800, 45, 20, {}}};
  std::vector<cut::StockItem> stock;
  cut::CutResult result;

  Fixture() {
    cut::StockItem oak;
    oak.material = "oak";
    oak.thickness = 18000;
    oak.length = 1500000;
    oak.width = 1000000;
    oak.kerf = 4000;
    oak.trim = 10000;
    oak.grain = true;
    cut::StockItem pine = oak;
    pine.material = "pine";
    pine.kind = cut::StockKind::kBar;
    pine.thickness = 25000;
    pine.width = 50000;
    pine.length = 2000000;
    stock = {oak, pine};
    result = cut::PlanCuts(parts, stock);
  }
};

// The unspoiled plan has to pass, or a spoiled one would prove nothing. One sheet and one bar are
// asserted because the cases below reach for index 0 of each.
TEST(Check, PassesASoundPlan) {
  Fixture f;
  ASSERT_EQ(f.result.sheets.size(), 1u);
  ASSERT_EQ(f.result.bars.size(), 1u);
  EXPECT_EQ(cutcheck::CheckResult(f.result, f.parts, f.stock), std::vector<std::string>{});
}

// `what` becomes the test's name suffix, so it must be unique and hold only letters, digits and
// underscores.
struct Spoil {
  const char* what;
  std::function<void(Fixture&)> spoil;
};

class Spoiled : public testing::TestWithParam<Spoil> {};

TEST_P(Spoiled, IsCaught) {
  Fixture f;
  GetParam().spoil(f);
  EXPECT_FALSE(cutcheck::CheckResult(f.result, f.parts, f.stock).empty());
}

cut::SheetLayout& Sheet(Fixture& f) {
  return f.result.sheets.at(0).layout;
}

// No later cut divides the pieces of the last one, so changing it leaves the rest of the replay as
// it was.
cut::Cut& LastCut(Fixture& f) {
  return Sheet(f).cuts.back();
}

// Each change is made after planning, so a changed kerf, trim or section no longer agrees with a
// layout made for the old one. Positions change by one micrometre because the check compares
// pieces exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spoiled,
    testing::Values(
        Spoil{"part_moved", [](Fixture& f) { Sheet(f).items[0].x += 1; }},
        Spoil{"part_turned_against_grain", [](Fixture& f) { Sheet(f).items[0].turned = true; }},
        // A square turned keeps its place: only the grain tells.
        Spoil{"square_turned_against_grain",
              [](Fixture& f) {
                for (cut::PlacedItem& i : Sheet(f).items)
                  if (f.parts[i.item].name == "Lid") i.turned = true;
              }},
        Spoil{"turned_in_place",
              [](Fixture& f) {
                // With the grain rule off, only the swapped length and width can give the turned
                // part away.
                f.stock[0].grain = false;
                Sheet(f).items[0].turned = true;
              }},
        Spoil{"kerf_narrower", [](Fixture& f) { f.stock[0].kerf -= 1; }},
        Spoil{"kerf_wider", [](Fixture& f) { f.stock[0].kerf += 1; }},
        Spoil{"no_trim", [](Fixture& f) { f.stock[0].trim = 0; }},
        Spoil{"cut_moved", [](Fixture& f) { LastCut(f).distance -= 1; }},
        Spoil{"cut_short", [](Fixture& f) { LastCut(f).length -= 1; }},
        Spoil{"cut_turned",
              [](Fixture& f) {
                // Distance and length stay as they were for the old direction, so the replay gives
                // other pieces than the layout lists.
                cut::Cut& c = LastCut(f);
                c.direction = c.direction == cut::Direction::kAlong ? cut::Direction::kAcross
                                                                    : cut::Direction::kAlong;
              }},
        Spoil{"cut_left_out", [](Fixture& f) { Sheet(f).cuts.pop_back(); }},
        Spoil{"cut_of_a_cut_piece", [](Fixture& f) { LastCut(f).piece = 0; }},
        Spoil{"part_twice", [](Fixture& f) { Sheet(f).items.push_back(Sheet(f).items[0]); }},
        Spoil{"part_lost",
              [](Fixture& f) {
                // The item leaves both lists, so they still agree in length and the loss must show
                // in the count of parts.
                Sheet(f).items.pop_back();
                f.result.sheets[0].copies[0].pop_back();
              }},
        Spoil{"part_unplaced_too",
              [](Fixture& f) {
                // Part 0 is already cut, so listing it here accounts for it twice.
                f.result.unplaced.push_back({0, "lost", false});
              }},
        Spoil{"piece_said_offcut",
              [](Fixture& f) {
                // The items still match their pieces in place and size; only the stated use is
                // wrong.
                for (cut::Piece& p : Sheet(f).pieces)
                  if (p.use == cut::PieceUse::kPart) p.use = cut::PieceUse::kOffcut;
              }},
        Spoil{"count_wrong", [](Fixture& f) { f.result.sheets[0].count = 2; }},
        Spoil{"total_cuts_wrong", [](Fixture& f) { ++f.result.totals.cuts; }},
        Spoil{"total_length_wrong", [](Fixture& f) { f.result.totals.cutLength += 1; }},
        Spoil{"bar_part_moved", [](Fixture& f) { f.result.bars.at(0).layout.items[0].x += 1; }},
        Spoil{"bar_kerf_wider", [](Fixture& f) { f.stock[1].kerf += 1; }},
        Spoil{"bar_cut_left_out", [](Fixture& f) { f.result.bars.at(0).layout.cuts.pop_back(); }},
        Spoil{"bar_untrimmed", [](Fixture& f) { f.stock[1].trim = 12000; }},
        Spoil{"bar_section", [](Fixture& f) { f.stock[1].width = 40000; }}),
    [](const testing::TestParamInfo<Spoil>& info) { return std::string(info.param.what); });

}  // namespace
