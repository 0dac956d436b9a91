/*
 * Feeds CSV text straight to ParseStock and compares the items and error messages it returns, with
 * no file on disk. The first tests cover accepted text: full columns, defaults, unit conversion
 * and CSV syntax. A table of refused texts then pins the exact wording and line number of each
 * message, and the last tests set the options that stop early or limit the size. Tests that read
 * items first assert that there were no errors, because indexing an empty list would be undefined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut/stock.h"

namespace {

using cut::ParseStock;

const std::string kHeader = "material,kind,thickness,length,width,price,kerf,trim,grain,density\n";

TEST(Stock, ReadsALineWithEveryColumn) {
  const auto read = ParseStock(kHeader + "Oak ply,sheet,18,2440,1220,64.5,4,10,no,680\n", "s.csv");
  ASSERT_TRUE(read.errors.empty()) << read.errors[0];
  ASSERT_EQ(read.items.size(), 1u);
  const cut::StockItem& i = read.items[0];
  EXPECT_EQ(i.line, 2);
  EXPECT_EQ(i.material, "Oak ply");
  EXPECT_EQ(i.kind, cut::StockKind::kSheet);
  EXPECT_EQ(i.thickness, 18000);
  EXPECT_EQ(i.length, 2440000);
  EXPECT_EQ(i.width, 1220000);
  EXPECT_EQ(*i.price, 64.5);
  EXPECT_EQ(i.kerf, 4000);
  EXPECT_EQ(i.trim, 10000);
  EXPECT_FALSE(i.grain);
  EXPECT_EQ(*i.density, 680);
  EXPECT_FALSE(i.kerfAssumed || i.trimAssumed || i.grainAssumed);
}

// The header is in another order and in mixed case, so columns must be found by name and not by
// position. Its five columns are the required ones. The kerf then falls back to 3.2 mm, the trim
// to 0 and the grain to yes, each with its flag set, while price and density stay empty.
TEST(Stock, AssumesTheDocumentedDefaultsAndSaysSo) {
  const auto read =
      ParseStock("Width,KIND,Length,thickness,Material\n95,Bar,2400,45,pine\n", "s.csv");
  ASSERT_TRUE(read.errors.empty()) << read.errors[0];
  const cut::StockItem& i = read.items[0];
  EXPECT_EQ(i.kind, cut::StockKind::kBar);
  EXPECT_EQ(i.width, 95000);
  EXPECT_EQ(i.thickness, 45000);
  EXPECT_FALSE(i.price.has_value());
  EXPECT_FALSE(i.density.has_value());
  EXPECT_EQ(i.kerf, 3200);
  EXPECT_EQ(i.trim, 0);
  EXPECT_TRUE(i.grain);
  EXPECT_TRUE(i.kerfAssumed && i.trimAssumed && i.grainAssumed);
}

TEST(Stock, ConvertsSizesByTheUnitButNotPriceOrDensity) {
  cut::StockOptions inches;
  // At 25.4 mm to the unit, 0.75 becomes 19.05 mm, or 19050 micrometres, and a kerf of 0.125
  // becomes 3175. Price and density are no lengths and must come through as written.
  inches.mmPerUnit = 25.4;
  const auto read =
      ParseStock(kHeader + "ply,sheet,0.75,96,48,40,0.125,0.5,yes,600\n", "s.csv", inches);
  ASSERT_TRUE(read.errors.empty()) << read.errors[0];
  const cut::StockItem& i = read.items[0];
  EXPECT_EQ(i.thickness, 19050);
  EXPECT_EQ(i.length, 2438400);
  EXPECT_EQ(i.kerf, 3175);
  EXPECT_EQ(i.trim, 12700);
  EXPECT_EQ(*i.price, 40);
  EXPECT_EQ(*i.density, 600);
}

TEST(Stock, TakesQuotesCommentsBlankLinesCrlfAndABom) {
  const auto read = ParseStock(
      "\xEF\xBB\xBFmaterial,kind,thickness,length,width\r\n# offcuts rack\r\n\r\n"
      "\"Birch, \"\"B/BB\"\"\",sheet,12,2500,1250\r\n\"multi\nline\",bar,20,2000,40\r\n",
      "s.csv");
  ASSERT_TRUE(read.errors.empty()) << read.errors[0];
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].material, "Birch, \"B/BB\"");
  EXPECT_EQ(read.items[0].line, 4);
  EXPECT_EQ(read.items[1].material, "multi\nline");
  EXPECT_EQ(read.items[1].line, 5);
}

struct BadCase {
  const char* what;
  std::string text;
  std::vector<std::string> errors;
};

class BadStock : public testing::TestWithParam<BadCase> {};

// The whole error list is compared, so a missing, extra or reordered message fails too. One bad
// line is enough to leave no items, even when other lines are good, so a caller never gets part of
// a stock list.
TEST_P(BadStock, IsRefusedLineByLine) {
  const BadCase& c = GetParam();
  const auto read = ParseStock(c.text, "stock.csv");
  EXPECT_EQ(read.errors, c.errors);
  EXPECT_TRUE(read.items.empty());
}

// Eight columns, without price and density; rows that leave kerf, trim and grain empty still need
// their commas, or the field count is wrong.
const std::string kShort = "material,kind,thickness,length,width,kerf,trim,grain\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStock,
    testing::Values(
        BadCase{"empty", "", {"stock.csv:1: no header row"}},
        BadCase{"no width column",
                "material,kind,thickness,length\n",
                {"stock.csv:1: no column width"}},
        BadCase{"unknown column",
                "material,kind,thickness,length,width,pric\n",
                {"stock.csv:1: unknown column \"pric\""}},
        BadCase{"column twice",
                "material,kind,thickness,length,width,Width\n",
                {"stock.csv:1: column width appears twice"}},
        BadCase{
            "missing material", kShort + ",sheet,18,2440,1220,,,\n", {"stock.csv:2: no material"}},
        BadCase{"missing length", kShort + "oak,sheet,18,,1220,,,\n", {"stock.csv:2: no length"}},
        BadCase{"not a number",
                kShort + "oak,sheet,18mm,2440,1220,,,\n",
                {"stock.csv:2: thickness \"18mm\" is no finite number"}},
        BadCase{"not finite",
                kShort + "oak,sheet,18,1e999,1220,,,\n",
                {"stock.csv:2: length \"1e999\" is no finite number"}},
        BadCase{"nan",
                kShort + "oak,sheet,18,nan,1220,,,\n",
                {"stock.csv:2: length \"nan\" is no finite number"}},
        BadCase{"unknown kind",
                kShort + "oak,board,18,2440,1220,,,\n",
                {"stock.csv:2: kind \"board\" is neither sheet nor bar"}},
        BadCase{"negative size",
                kShort + "oak,sheet,18,-2440,1220,,,\n",
                {"stock.csv:2: length -2440 is not above 0"}},
        BadCase{"zero size",
                kShort + "oak,sheet,0,2440,1220,,,\n",
                {"stock.csv:2: thickness 0 is not above 0"}},
        BadCase{"too large",
                kShort + "oak,sheet,18,200000,1220,,,\n",
                {"stock.csv:2: length 200000 is larger than 100 m"}},
        BadCase{"negative kerf",
                kShort + "oak,sheet,18,2440,1220,-3,,\n",
                {"stock.csv:2: kerf -3 is negative"}},
        BadCase{"kerf wider than the sheet",
                kShort + "oak,sheet,18,2440,3,4,,\n",
                {"stock.csv:2: the kerf is as wide as the sheet or wider"}},
        BadCase{"trim leaves nothing",
                kShort + "oak,sheet,18,2440,100,4,48,\n",
                {"stock.csv:2: the trim and its kerf leave nothing of the sheet"}},
        BadCase{"bad grain word",
                kShort + "oak,sheet,18,2440,1220,,,maybe\n",
                {"stock.csv:2: grain \"maybe\" is neither yes nor no"}},
        BadCase{"field count",
                kShort + "oak,sheet,18,2440\n",
                {"stock.csv:2: 4 fields where the header has 8"}},
        BadCase{"open quote",
                kShort + "\"oak,sheet,18,2440,1220,,,\n",
                {"stock.csv:2: a quoted field that is never closed"}},
        BadCase{"not UTF-8",
                kShort + "oak,sheet,18,2440,1220,,,\n\xC3(,sheet,1,1,1,,,\n",
                {"stock.csv:3: the text is not UTF-8"}},
        BadCase{"every bad line named",
                kShort + "oak,sheet,18,2440,1220,,,\noak,sheet,x,2440,1220,,,\n"
                         "# fine\nbirch,bar,18,,40,,,\n",
                {"stock.csv:3: thickness \"x\" is no finite number", "stock.csv:5: no length"}}),
    [](const testing::TestParamInfo<BadCase>& info) {
      std::string name = info.param.what;
      // GoogleTest takes only letters, digits and underscores in these names, so "not UTF-8"
      // becomes not_UTF_8. Names must also be unique, so two cases may not differ only in spaces
      // or punctuation. The cast is needed because isalnum is undefined for negative char values.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(Stock, StopsAtTheFirstBadLineWhenAsked) {
  cut::StockOptions first;
  first.allErrors = false;
  const auto read = ParseStock(kShort + "oak,sheet,x,1,1,,,\noak,sheet,y,1,1,,,\n", "s.csv", first);
  EXPECT_EQ(read.errors, std::vector<std::string>{"s.csv:2: thickness \"x\" is no finite number"});
}

TEST(Stock, RefusesTooLargeAFile) {
  cut::StockOptions small;
  small.maxBytes = 60;
  const auto read = ParseStock(kShort + "oak,sheet,18,2440,1220,,,\n", "s.csv", small);
  EXPECT_EQ(read.errors, std::vector<std::string>{"s.csv:1: the file is larger than 60 bytes"});
}

}  // namespace
