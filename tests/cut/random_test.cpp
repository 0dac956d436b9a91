// Seeded random parts on random stock, every result held to the independent check.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cut/cut_plan.h"
#include "layout_check.h"

namespace {

constexpr cut::Length kMm = 1000;

// Sizes, kerf and trim are given in millimetres and converted by FromMm. The density is 600 for
// every item, so weight can be worked out for whatever is placed, while an empty price leaves the
// item without one.
cut::StockItem Item(const char* material, cut::StockKind kind, double t, double l, double w,
                    double kerf, double trim, bool grain, std::optional<double> price) {
  cut::StockItem i;
  i.material = material;
  i.kind = kind;
  i.thickness = cut::FromMm(t);
  i.length = cut::FromMm(l);
  i.width = cut::FromMm(w);
  i.kerf = cut::FromMm(kerf);
  i.trim = cut::FromMm(trim);
  i.grain = grain;
  i.price = price;
  i.density = 600;
  return i;
}

TEST(Random, EveryLayoutHoldsTheCheck) {
  // The seed is fixed and the engine runs on from one instance to the next, so a reported instance
  // can be repeated only by running those before it as well.
  std::mt19937 random(20270104);
  for (int instance = 0; instance < 120; ++instance) {
    std::uniform_real_distribution<double> kerf(0, 5), trim(0, 15);
    const bool grain = instance % 2 == 0;
    // The mdf takes the opposite grain of the ply, so each instance mixes sheets that allow
    // turning with sheets that do not. The small ply has no price in instances 0, 3, 6 and so on.
    std::vector<cut::StockItem> stock = {
        Item("ply", cut::StockKind::kSheet, 18, 2440, 1220, kerf(random), trim(random), grain, 45),
        Item("ply", cut::StockKind::kSheet, 18, 1220, 610, kerf(random), trim(random), grain,
             instance % 3 ? std::optional<double>(14) : std::nullopt),
        Item("mdf", cut::StockKind::kSheet, 12, 2800, 2070, kerf(random), trim(random), !grain, 30),
        Item("pine", cut::StockKind::kBar, 45, 2400, 95, kerf(random), trim(random), true, 6),
        Item("pine", cut::StockKind::kBar, 45, 3600, 95, kerf(random), trim(random), true, 8)};
    std::vector<cut::Part> parts;
    const int n = 5 + static_cast<int>(random() % 60);
    const char* const kMaterials[] = {"ply", "PLY", "mdf", "pine", "steel"};
    for (int p = 0; p < n; ++p) {
      std::uniform_real_distribution<double> big(20, 2600), small(10, 1300);
      const char* m = kMaterials[random() % 5];
      const std::string material = m;
      // Pine parts are 20 to 49 thick and 20 to 99 wide against a bar section of 45 x 95. A 48 x
      // 40 part fits only turned, and a 48 x 60 part fits neither way. Steel has no stock, so
      // unplaced parts are expected here and only the check decides.
      double t = material == "mdf" ? 12 : material == "pine" ? 20 + random() % 30 : 18;
      double a = big(random), b = small(random);
      if (material == "pine") b = 20 + random() % 80;
      parts.push_back({"P" + std::to_string(p % 7), m, a, b, t, {}});
    }
    const cut::CutResult result = cut::PlanCuts(parts, stock);
    for (const std::string& bad : cutcheck::CheckResult(result, parts, stock))
      ADD_FAILURE() << "instance " << instance << ": " << bad;
  }
}

TEST(Random, ManySmallPartsOnOneSheetSize) {
  std::mt19937 random(7);
  for (int instance = 0; instance < 20; ++instance) {
    std::vector<cut::StockItem> stock = {
        Item("mdf", cut::StockKind::kSheet, 18, 2800, 2070, 4, 10, instance % 2 == 0, 30)};
    std::vector<cut::Part> parts;
    for (int p = 0; p < 300; ++p)
      parts.push_back({"P", "mdf", 200.0 + random() % 1201, 100.0 + random() % 901, 18, {}});
    const cut::CutResult result = cut::PlanCuts(parts, stock);
    // Trim 10 and kerf 4 on both sides leave 2772 x 2042 of the sheet. The largest part possible
    // is 1400 x 1000, which fits even with the grain, so nothing may be left over.
    EXPECT_TRUE(result.unplaced.empty());
    for (const std::string& bad : cutcheck::CheckResult(result, parts, stock))
      ADD_FAILURE() << "instance " << instance << ": " << bad;
  }
}

}  // namespace
