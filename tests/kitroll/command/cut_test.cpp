// kitroll cut as a user runs it: the samples' stock files and the cabinet model of its own,
// every layout written read back and held to the cut library's independent check, the
// shopping lists worked by hand, bad stock files, parts that fit nowhere and parts of no
// stock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "box_models.h"
#include "cut_json_check.h"
#include "readme_examples.h"
#include "run_kitroll.h"

using box_models::Model;
using kitroll_test::CheckCutJson;
using kitroll_test::PartList;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using kitroll_test::WriteBytes;

namespace {

const std::string kSamples = KIT_SAMPLES_DIR;
const std::string kBookcase = kSamples + "/bookcase.gltf";
const std::string kBookcaseStock = kSamples + "/bookcase-stock.csv";
const std::string kCabinet = kSamples + "/cabinet.gltf";
const std::string kCabinetStock = kSamples + "/cabinet-stock.csv";
const std::string kHeader = "material,kind,thickness,length,width,price,kerf,trim,grain,density\n";

// A kitchen base cabinet in millimetres, Y up, 600 x 720 x 560: two sides of birch plywood, a
// bottom, a front and a back rail, an adjustable shelf, a hardboard back, two pine battens
// under it, and an oak door hung on two steel hinges with a steel handle, the door's parts a
// group of their own inside the cabinet's.
Model Cabinet() {
  Model m;
  m.boxes = {
      {"Side", {18, 720, 560}, "birch", false},    {"Bottom", {564, 18, 560}, "birch", false},
      {"Rail", {564, 18, 100}, "birch", false},    {"Shelf", {560, 18, 500}, "birch", false},
      {"Back", {596, 716, 6}, "hardboard", false}, {"Batten", {564, 45, 20}, "pine", false},
      {"Door", {596, 716, 18}, "oak", false},      {"Hinge", {50, 35, 10}, "steel", false},
      {"Handle", {128, 12, 30}, "steel", false}};
  m.nodes = {{"Cabinet01", -1, -1, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Side01", 0, 0, {-291, 360, 0}, 'y', 0, {1, 1, 1}},
             {"Side02", 0, 0, {291, 360, 0}, 'y', 180, {1, 1, 1}},
             {"Bottom01", 0, 1, {0, 9, 0}, 'y', 0, {1, 1, 1}},
             {"Rail01", 0, 2, {0, 711, 230}, 'y', 0, {1, 1, 1}},
             {"Rail02", 0, 2, {0, 711, -230}, 'y', 0, {1, 1, 1}},
             {"Shelf01", 0, 3, {0, 360, 20}, 'y', 0, {1, 1, 1}},
             {"Back01", 0, 4, {0, 360, -283}, 'y', 0, {1, 1, 1}},
             {"Batten01", 0, 5, {0, -22.5, 240}, 'y', 0, {1, 1, 1}},
             {"Batten02", 0, 5, {0, -22.5, -240}, 'y', 0, {1, 1, 1}},
             {"DoorSet01", 0, -1, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Door01", 10, 6, {0, 360, 289}, 'y', 0, {1, 1, 1}},
             {"Hinge01", 10, 7, {-270, 100, 275}, 'y', 0, {1, 1, 1}},
             {"Hinge02", 10, 7, {-270, 620, 275}, 'y', 0, {1, 1, 1}},
             {"Handle01", 10, 8, {250, 600, 313}, 'y', 0, {1, 1, 1}}};
  return m;
}

// KIT_WRITE_SAMPLES=1 writes it anew, after a change to the cabinet.
TEST(KitrollCut, TheShippedCabinetIsTheOneTheTestsMake) {
  const std::string bytes = box_models::Gltf(box_models::Scaled(Cabinet(), 0.001));
  if (std::getenv("KIT_WRITE_SAMPLES") != nullptr) WriteBytes(kCabinet, bytes);
  EXPECT_TRUE(ReadBytes(kCabinet) == bytes)
      << kCabinet << " is not the cabinet that this test makes (KIT_WRITE_SAMPLES=1)";
}

RunResult Cut(const std::string& model, const std::string& stock,
              const std::vector<std::string>& more = {}) {
  return RunKitroll(kitroll_test::Join({"cut", model, "--stock", stock}, more));
}

// The JSON of the cut, every layout checked; its parts.
kitroll_test::CheckedCut CheckedJson(const RunResult& r) {
  const kitroll_test::CheckedCut checked = CheckCutJson(r.out);
  for (const std::string& problem : checked.problems) ADD_FAILURE() << problem;
  return checked;
}

TEST(KitrollCut, TheBookcaseIsCutFromOneSheetOfOakAndOneOfHardboard) {
  const RunResult r = Cut(kBookcase, kBookcaseStock, {"--format", "json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The objects, not the rows: the three shelves of two lengths are three parts; the
  // bookcase, a group head, is none.
  EXPECT_EQ(PartList(CheckedJson(r).parts),
            (std::vector<std::string>{
                "Back 1818 x 800 x 6", "Bottom 764 x 300 x 18", "Plinth 764 x 100 x 18",
                "Shelf 760 x 280 x 18", "Shelf 764 x 280 x 18", "Shelf 764 x 280 x 18",
                "Side 1800 x 300 x 18", "Side 1800 x 300 x 18", "Top 800 x 300 x 18"}));
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  // By hand: the oak parts take 2.27 m2 and fit, side by side in strips, on the smaller sheet
  // (2473.6 x 1223.6 mm once trimmed), which costs less than the larger; the back fits on
  // the one sheet of hardboard. Weight: 2266240 mm2 x 18 mm of oak at 700 kg/m3, 28.554624
  // kg, and 1818 x 800 x 6 mm of hardboard at 900, 7.85376 kg.
  EXPECT_EQ(doc["buy"], nlohmann::json::parse(R"([
    {"material": "oak", "kind": "sheet", "thickness": 18.0, "length": 2500.0, "width": 1250.0,
     "count": 1, "price": 89.0, "cost": 89.0},
    {"material": "hardboard", "kind": "sheet", "thickness": 6.0, "length": 2440.0,
     "width": 1220.0, "count": 1, "price": 14.5, "cost": 14.5}])"));
  EXPECT_DOUBLE_EQ(doc["totals"]["cost"].get<double>(), 103.5);
  EXPECT_NEAR(doc["totals"]["weight"].get<double>(), 36.408384, 1e-6);
  EXPECT_TRUE(doc["unplaced"].empty());
  EXPECT_TRUE(doc["notes"].empty()) << doc["notes"];
}

TEST(KitrollCut, TheBookcasesShoppingListAsCsv) {
  const RunResult r = Cut(kBookcase, kBookcaseStock, {"--format", "csv"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "material,kind,thickness,length,width,count,price,cost\r\n"
            "oak,sheet,18,2500,1250,1,89.00,89.00\r\n"
            "hardboard,sheet,6,2440,1220,1,14.50,14.50\r\n");
}

TEST(KitrollCut, TheCabinetCutsSheetsAndBarsAndListsItsHardware) {
  const RunResult r = Cut(kCabinet, kCabinetStock, {"--format", "json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(PartList(CheckedJson(r).parts),
            (std::vector<std::string>{"Back 716 x 596 x 6", "Batten 564 x 45 x 20",
                                      "Batten 564 x 45 x 20", "Bottom 564 x 560 x 18",
                                      "Door 716 x 596 x 18", "Rail 564 x 100 x 18",
                                      "Rail 564 x 100 x 18", "Shelf 560 x 500 x 18",
                                      "Side 720 x 560 x 18", "Side 720 x 560 x 18"}));
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["unplaced"], nlohmann::json::parse(R"([
    {"name": "Hinge", "count": 2, "reason": "no stock of material steel", "fitsNowhere": false},
    {"name": "Handle", "count": 1, "reason": "no stock of material steel", "fitsNowhere": false}
  ])"));
  // By hand: one sheet of each and one bar, the two battens end to end on it.
  std::vector<std::string> bought;
  for (const auto& line : doc["buy"])
    bought.push_back(std::to_string(line["count"].get<int>()) + " " +
                     line["material"].get<std::string>() + " " + line["kind"].get<std::string>());
  EXPECT_EQ(bought, (std::vector<std::string>{"1 birch sheet", "1 oak sheet", "1 hardboard sheet",
                                              "1 pine bar"}));
  ASSERT_EQ(doc["bars"].size(), 1u);
  EXPECT_EQ(doc["bars"][0]["parts"].size(), 2u);
  EXPECT_DOUBLE_EQ(doc["totals"]["cost"].get<double>(), 72.5 + 89 + 14.5 + 3.8);
}

TEST(KitrollCut, TheJsonHasTheNamesThatScriptsRead) {
  const RunResult r = Cut(kCabinet, kCabinetStock, {"--format", "json"});
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  const auto expectKeys = [](const nlohmann::json& object, const std::vector<std::string>& keys,
                             const std::string& what) {
    for (const std::string& key : keys) EXPECT_TRUE(object.contains(key)) << what << ": " << key;
  };
  expectKeys(doc, {"sheets", "bars", "unplaced", "buy", "totals"}, "the document");
  expectKeys(doc["sheets"][0],
             {"material", "thickness", "length", "width", "kerf", "trim", "grain", "count", "parts",
              "cuts"},
             "a sheet");
  expectKeys(doc["sheets"][0]["parts"][0], {"name", "x", "y", "length", "width", "turned"},
             "a sheet's part");
  expectKeys(doc["bars"][0],
             {"material", "thickness", "width", "length", "kerf", "trim", "count", "parts"},
             "a bar");
  expectKeys(doc["bars"][0]["parts"][0], {"name", "x", "length", "width"}, "a bar's part");
  expectKeys(doc["unplaced"][0], {"name", "count", "reason"}, "a part not cut");
  expectKeys(doc["buy"][0],
             {"material", "kind", "thickness", "length", "width", "count", "price", "cost"},
             "a line bought");
  expectKeys(doc["totals"], {"cost", "weight", "cuts", "cutLength"}, "the totals");
  // A part's own length is its longer side; turned, it runs across the sheet.
  for (const auto& sheet : doc["sheets"])
    for (const auto& part : sheet["parts"]) {
      EXPECT_GE(part["length"].get<double>(), part["width"].get<double>()) << part;
      if (sheet["grain"].get<bool>()) {
        EXPECT_FALSE(part["turned"].get<bool>()) << part;
      }
    }
}

TEST(KitrollCut, TheSameInputGivesTheSameBytes) {
  for (const std::string format : {"text", "csv", "json", "html"}) {
    const RunResult first = Cut(kCabinet, kCabinetStock, {"--format", format});
    const RunResult second = Cut(kCabinet, kCabinetStock, {"--format", format, "--jobs", "3"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_TRUE(first.out == second.out) << format;
  }
}

TEST(KitrollCut, TheTextSaysWhatToBuyHowToCutItAndWhatWasAssumed) {
  const RunResult r = Cut(kCabinet, kCabinetStock);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const std::string line :
       {"Buy\n  1 x birch 18 mm sheet, 2440 x 1220 mm at 72.50: 72.50\n",
        "  1 x pine bar 45 x 20 mm, 2400 mm at 3.80: 3.80\n", "Sheet layout 1: 1 x birch",
        "no grain: parts may be turned", "Bar layout 1: 1 x pine bar",
        "Not cut\n  2 x Hinge: no stock of material steel\n"
        "  1 x Handle: no stock of material steel\n",
        "  Cost: 179.80\n", "trim cuts included",
        // The hardboard's line, the file's seventh, gives no trim and no grain.
        "line 7 (hardboard 6 mm, 2440 x 1220 mm): no trim given, 0 mm assumed",
        "line 7 (hardboard 6 mm, 2440 x 1220 mm): no grain given, yes assumed"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

struct BadStock {
  const char* what;
  std::string text;
  std::string error;  // after "FILE:"
};

void PrintTo(const BadStock& c, std::ostream* os) {
  *os << c.what;
}

class BadStockFiles : public testing::TestWithParam<BadStock> {};

// Before any model: the model named does not exist, and nothing is said of it.
TEST_P(BadStockFiles, AreRefusedByLineBeforeAnyWork) {
  TempFolder dir;
  const std::string stock = dir.Write("stock.csv", GetParam().text);
  const std::string out = dir.Path() + "/cut.txt";
  const RunResult r = Cut(dir.Path() + "/absent.gltf", stock, {"-o", out});
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find("kitroll: " + stock + ":" + GetParam().error + "\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("absent.gltf"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(out), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStockFiles,
    testing::Values(
        BadStock{"no_width_column", "material,kind,thickness,length\noak,sheet,18,2440\n",
                 "1: no column width"},
        BadStock{"missing_field", kHeader + "oak,sheet,,2440,1220,,,,,\n", "2: no thickness"},
        BadStock{"not_a_number", kHeader + "oak,sheet,18,2440,wide,,,,,\n",
                 "2: width \"wide\" is no finite number"},
        BadStock{"unknown_kind", kHeader + "# a comment\noak,plank,18,2440,1220,,,,,\n",
                 "3: kind \"plank\" is neither sheet nor bar"},
        BadStock{"negative", kHeader + "oak,sheet,18,-2440,1220,,,,,\n",
                 "2: length -2440 is not above 0"},
        BadStock{"kerf_too_wide", kHeader + "oak,bar,18,40,20,,50,,,\n",
                 "2: the kerf is as wide as the bar or wider"}),
    [](const testing::TestParamInfo<BadStock>& info) { return std::string(info.param.what); });

TEST(KitrollCut, AnUnreadableStockFileIsRefused) {
  TempFolder dir;
  const RunResult r = Cut(kBookcase, dir.Path() + "/none.csv");
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_NE(r.err.find(dir.Path() + "/none.csv"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A top too long for any sheet of oak: named on stderr and listed, the rest cut, exit 3.
TEST(KitrollCut, APartThatFitsNowhereIsNamedAndTheRestIsCut) {
  Model m;
  m.boxes = {{"Top", {3000, 18, 600}, "oak", false},
             {"Side", {18, 700, 560}, "oak", false},
             {"Knob", {30, 30, 30}, "brass", false}};
  m.nodes = {{"Top01", -1, 0, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Side01", -1, 1, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Knob01", -1, 2, {0, 0, 0}, 'y', 0, {1, 1, 1}}};
  TempFolder dir;
  const std::string model = dir.Write("desk.gltf", box_models::Gltf(box_models::Scaled(m, 0.001)));
  const std::string stock =
      dir.Write("stock.csv", kHeader + "oak,sheet,18,2500,1250,89,3.2,10,yes,700\n");
  const RunResult r = Cut(model, stock, {"--format", "json"});
  EXPECT_EQ(r.exitCode, 3);
  const std::string reason =
      "3000 x 600 x 18 mm fits on no sheet of oak 18 mm: the largest is 2500 x 1250 mm, 2473.6 x "
      "1223.6 mm trimmed, with its grain";
  EXPECT_EQ(r.err, "kitroll: 1 x Top not cut: " + reason + "\n");
  EXPECT_EQ(PartList(CheckedJson(r).parts), (std::vector<std::string>{"Side 700 x 560 x 18"}));
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["unplaced"], nlohmann::json::parse(R"([
    {"name": "Top", "count": 1, "reason": ")" + reason +
                                                   R"(", "fitsNowhere": true},
    {"name": "Knob", "count": 1, "reason": "no stock of material brass", "fitsNowhere": false}
  ])"));
  // Without the top, what is left is all cut: exit 0.
  const std::string without = dir.Write("stock2.csv", kHeader + "oak,sheet,18,3200,1250,,,,,\n");
  EXPECT_EQ(Cut(model, without).exitCode, 0);
}

// The material by another property (here the mesh's name) and lengths in centimetres: the
// stock file's and the output's.
TEST(KitrollCut, MaterialByAPropertyAndLengthsInAUnit) {
  TempFolder dir;
  const std::string stock = dir.Write(
      "stock.csv",
      kHeader + "Side,sheet,1.8,250,125,10,0.32,1,yes,\nBack,sheet,0.6,244,122,5,0.32,1,yes,\n");
  const RunResult r =
      Cut(kBookcase, stock, {"--material-by", "mesh", "--units", "cm", "--format", "json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["units"], "cm");
  ASSERT_EQ(doc["sheets"].size(), 2u);
  EXPECT_EQ(doc["sheets"][0]["parts"].size(), 2u);  // the two sides
  EXPECT_DOUBLE_EQ(doc["sheets"][0]["parts"][0]["length"].get<double>(), 180);
  EXPECT_DOUBLE_EQ(doc["sheets"][0]["kerf"].get<double>(), 0.32);
  // No stock for the others' meshes: Top, Bottom, Shelf (twice), LooseShelf (a shelf) and the
  // plinth's, which is Bottom again, each of its name and reason one line.
  EXPECT_EQ(doc["unplaced"].size(), 5u);
}

}  // namespace

namespace {

// By hand: Side 1800 x 300 x 18 mm of oak at 700 kg/m3 weighs 6.804 kg; the fixed shelf, the
// row's first, 764 x 280 x 18, 2.695392; the bookcase, a group without a material of its own,
// none. The stock's thickness in --units: the same weights in centimetres.
TEST(KitrollCensusWeight, EachRowsFirstObjectWeighsWhatItsStocksDensitySays) {
  TempFolder dir;
  const std::string cm = dir.Write("stock-cm.csv", kHeader +
                                                       "oak,sheet,1.8,250,125,,,,,700\n"
                                                       "hardboard,sheet,0.6,244,122,,,,,\n");
  const std::string oakAndHardboard =
      "Level,Name,Count,Total,Material,Weight (kg)\r\n"
      "0,Bookcase,1,1,,\r\n"
      "1,Side,2,2,oak,6.804\r\n"
      "1,Top,1,1,oak,3.024\r\n"
      "1,Bottom,1,1,oak,2.88792\r\n"
      "1,Shelf,3,3,oak,2.69539\r\n";
  const struct {
    std::string stock;
    std::vector<std::string> units;
    std::string csv;
  } cases[] = {
      {kBookcaseStock,
       {},
       oakAndHardboard + "1,Back,1,1,hardboard,7.85376\r\n1,Plinth,1,1,oak,0.96264\r\n"},
      // The hardboard has no density here: its weight is not known.
      {cm,
       {"--units", "cm"},
       oakAndHardboard + "1,Back,1,1,hardboard,\r\n1,Plinth,1,1,oak,0.96264\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult r =
        RunKitroll(kitroll_test::Join({"census", kBookcase, "--stock", c.stock, "--columns",
                                       "Material,Weight", "--format", "csv"},
                                      c.units));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.csv) << c.stock;
  }
}

TEST(KitrollCensusWeight, ABadStockFileIsRefusedBeforeTheCensus) {
  TempFolder dir;
  const std::string stock = dir.Write("stock.csv", kHeader + "oak,sheet,18,2440,,,,,,\n");
  const RunResult r =
      RunKitroll({"census", dir.Path() + "/absent.gltf", "--stock", stock, "--columns", "Weight"});
  EXPECT_EQ(r.exitCode, 4);
  EXPECT_EQ(r.err, "kitroll: " + stock + ":2: no width\n");
}

TEST(KitrollCut, TheReadmesWalkThroughRunsAsShown) {
  kitroll_test::ExpectReadmeExamples("## What to buy and how to cut it: kitroll cut", 3);
}

}  // namespace
