#include <gtest/gtest.h>

#include <vector>

#include "cut/bar_packer.h"

namespace {

constexpr cut::Length kMm = 1000;

TEST(Bars, PutPartsEndToEndWithAKerfBetween) {
  // 2400 long, kerf 4, no trim: 1000 + 4 + 1000 + 4 + 392 = 2400 exactly, so the last part
  // needs no cut after it.
  const auto bars = cut::PackBars({2400 * kMm, 4 * kMm, 0}, {1000 * kMm, 392 * kMm, 1000 * kMm});
  ASSERT_EQ(bars.size(), 1u);
  const auto& b = bars[0];
  ASSERT_EQ(b.items.size(), 3u);
  EXPECT_EQ(b.items[0].x, 0);
  EXPECT_EQ(b.items[1].x, 1004 * kMm);
  EXPECT_EQ(b.items[2].x, 2008 * kMm);
  EXPECT_EQ(b.items[2].item, 1);
  EXPECT_EQ(b.cuts, (std::vector<cut::Length>{1000 * kMm, 2004 * kMm}));
}

TEST(Bars, TrimBothEnds) {
  // Trim 20 and kerf 4: the trim cuts at 20 and 2376 first, 2352 usable from 24; a part of
  // 1000 ends at 1024, cut there.
  const auto bars = cut::PackBars({2400 * kMm, 4 * kMm, 20 * kMm}, {1000 * kMm});
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].items[0].x, 24 * kMm);
  EXPECT_EQ(bars[0].cuts, (std::vector<cut::Length>{20 * kMm, 2376 * kMm, 1024 * kMm}));
  EXPECT_TRUE(cut::Fits(cut::BarSpec{2400 * kMm, 4 * kMm, 20 * kMm}, 2352 * kMm));
  EXPECT_FALSE(cut::Fits(cut::BarSpec{2400 * kMm, 4 * kMm, 20 * kMm}, 2352 * kMm + 1));
}

TEST(Bars, FillTheBarThatFitsBest) {
  // Longest first, each where it leaves least: 1500 on one bar, 1400 on a second, 900 fills
  // the first exactly, 800 goes beside the 1400, and 600 needs a third.
  const auto bars =
      cut::PackBars({2400 * kMm, 0, 0}, {800 * kMm, 1500 * kMm, 900 * kMm, 1400 * kMm, 600 * kMm});
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].items.size(), 2u);  // 1500 + 900
  EXPECT_EQ(bars[0].items[1].item, 2);
  EXPECT_EQ(bars[1].items.size(), 2u);  // 1400 + 800
  EXPECT_EQ(bars[1].items[1].item, 0);
  EXPECT_EQ(bars[0].cuts, std::vector<cut::Length>{1500 * kMm});
}

}  // namespace
