// Each row's total, the pieces to make (its count times the counts of the rows it is nested
// in), as CSV, JSON and the page write it and a saved CSV census reads it back; and the heads
// that say the sizes' unit. The totals are worked by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "output/census_output.h"
#include "rows/census_rows.h"
#include "record/saved_census.h"
#include "record/size_heads.h"
#include "output_scenes.h"
#include "python_reader.h"
#include "scene_sketch.h"

namespace {

using kitroll::Format;
using kitroll::OutputOptions;
using kitroll::OutputRow;
using kitroll::OutputTable;
using kitroll::SavedForm;
using kitroll::SizeUnits;
using nlohmann::json;
using Totals = std::vector<std::optional<std::int64_t>>;

OutputRow Row(int level, std::vector<std::int64_t> counts) {
  OutputRow row;
  row.level = level;
  row.name = "Part";
  row.counts = std::move(counts);
  return row;
}

TEST(NestedTotals, EachRowIsItsCountTimesThoseOfTheRowsAboveItCensusByCensus) {
  constexpr std::int64_t kMost = INT64_MAX;
  const struct {
    const char* what;
    std::vector<OutputRow> rows;
    Totals totals;
  } cases[] = {
      // 2 bookcases of 3 units of 4 pegs: 2, 6, 24; the next unit row is under the bookcase
      // again, the lamp at the top.
      {"nested two deep",
       {Row(0, {2}), Row(1, {3}), Row(2, {4}), Row(1, {5}), Row(0, {1})},
       {2, 6, 24, 10, 1}},
      {"flat", {Row(0, {2}), Row(0, {3})}, {2, 3}},
      // File a: 2 bikes of 2 wheels, file b: 1 bike of 2 wheels: 4 + 2 wheels, not 3 x 4.
      {"two censuses", {Row(0, {2, 1}), Row(1, {2, 2}), Row(0, {0, 5})}, {3, 6, 5}},
      // A census without the parent has none of its rows.
      {"a parent of one census only", {Row(0, {0, 1}), Row(1, {3, 4})}, {1, 4}},
      // A level skipped is under the row above it.
      {"a level skipped", {Row(0, {3}), Row(2, {2})}, {3, 6}},
      {"beyond 63 bits", {Row(0, {kMost}), Row(1, {2}), Row(0, {kMost, 1})}, {kMost, {}, {}}},
  };
  for (const auto& c : cases) {
    OutputTable table;
    table.rows = c.rows;
    EXPECT_EQ(kitroll::NestedTotals(table), c.totals) << c.what;
  }
}

// Two bookcases, each of two units of two pegs, and a lamp: 2, 4 and 8 pieces, 1 lamp.
class Nested : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Sketch(scene,
                        "Bookcase01[Unit01[Peg01 Peg02] Unit02[Peg03 Peg04]] "
                        "Bookcase02[Unit03[Peg05 Peg06] Unit04[Peg07 Peg08]] Lamp01");
    census = outputtest::CensusOfAll(scene);
  }

  scene::Scene scene;
  CensusTable census;
  AttribTable attribs{{"length", 1}};
};

TEST_F(Nested, CsvJsonAndThePageGiveEachRowsTotalBesideItsCount) {
  EXPECT_EQ(kitroll::RenderCensus(census, attribs, OutputOptions{Format::kCsv}),
            "Level,Name,Count,Total,length\r\n"
            "0,Bookcase,2,2,\r\n"
            "1,Unit,2,4,\r\n"
            "2,Peg,2,8,\r\n"
            "0,Lamp,1,1,\r\n");
  const json document = outputtest::ReadWithPythonJson(
      kitroll::RenderCensus(census, attribs, OutputOptions{Format::kJson}));
  const json& bookcase = document.at("rows").at(0);
  EXPECT_EQ(bookcase.at("total"), 2);
  EXPECT_EQ(bookcase.at("rows").at(0).at("count"), 2);
  EXPECT_EQ(bookcase.at("rows").at(0).at("total"), 4);
  EXPECT_EQ(bookcase.at("rows").at(0).at("rows").at(0).at("total"), 8);
  EXPECT_EQ(document.at("rows").at(1).at("total"), 1);

  const kitroll::PageFacts facts{{"shelf.json"}, "2027-01-04", "counts in pieces", nullptr};
  OutputOptions page{Format::kHtml};
  page.page = &facts;
  const std::string html = kitroll::RenderCensus(census, attribs, page);
  EXPECT_NE(
      html.find(
          "<th class=\"count\">Count</th><th class=\"count\">Total</th><th class=\"num\">length"),
      std::string::npos);
  EXPECT_NE(html.find(">Peg</td><td class=\"count\">2</td><td class=\"count\">8</td>"),
            std::string::npos)
      << html;
}

// Per file each census's own; combined, each file's count, their sum and the total of all,
// each file's pieces added up: 2 bikes of 2 wheels and 1 bike of 2 wheels make 6 wheels.
TEST(PerFileTotals, TheCombinedTotalAddsUpEachFilesPieces) {
  scene::Scene two, one;
  testsupport::Sketch(two, "Bike01[Wheel01 Wheel02] Bike02[Wheel03 Wheel04]");
  testsupport::Sketch(one, "Bike03[Wheel05 Wheel06]");
  const std::vector<CensusTable> tables{outputtest::CensusOfAll(two), outputtest::CensusOfAll(one)};
  const std::vector<kitroll::FileCensus> files{{"two.json", &tables[0]}, {"one.json", &tables[1]}};
  const std::string csv = kitroll::RenderPerFile(files, {}, OutputOptions{Format::kCsv});
  EXPECT_NE(csv.find("All files\r\n"
                     "Level,Name,two.json,one.json,Count,Total\r\n"
                     "0,Bike,2,1,3,3\r\n"
                     "1,Wheel,2,2,4,6\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("File,two.json\r\nLevel,Name,Count,Total\r\n0,Bike,2,2\r\n1,Wheel,2,4\r\n"),
            std::string::npos)
      << csv;
  const json document = outputtest::ReadWithPythonJson(
      kitroll::RenderPerFile(files, {}, OutputOptions{Format::kJson}));
  EXPECT_EQ(document.at("combined").at("rows").at(0).at("rows").at(0).at("total"), 6);
  EXPECT_EQ(document.at("files").at(1).at("rows").at(0).at("rows").at(0).at("total"), 2);
}

// Level, name, count and texts of each row, the columns and their units first.
std::vector<std::string> Lines(const OutputTable& table) {
  std::string columns;
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    columns += table.columns[i] + (i < table.units.size() ? "[" + table.units[i] + "]" : "") + ";";
  std::vector<std::string> lines{columns};
  for (const OutputRow& row : table.rows) {
    std::string line = std::to_string(row.level) + " " + row.name;
    for (std::int64_t count : row.counts) line += " " + std::to_string(count);
    for (const std::optional<std::string>& text : row.texts) line += " " + text.value_or("-");
    lines.push_back(line);
  }
  return lines;
}

TEST(SavedTotals, CsvWithTotalsAndUnitsAndWithoutReadsBackToTheSameRows) {
  const std::vector<std::string> rows{"0 Bookcase 2 -", "1 Side 2 1800", "2 Dowel 4 40"};
  const struct {
    const char* what;
    std::string csv;
    std::string columns;
  } cases[] = {
      {"older, no total and no unit",
       "Level,Name,Count,length\r\n0,Bookcase,2,\r\n1,Side,2,1800\r\n2,Dowel,4,40\r\n",
       "length[];"},
      {"with the total",
       "Level,Name,Count,Total,length\r\n0,Bookcase,2,2,\r\n1,Side,2,4,1800\r\n"
       "2,Dowel,4,16,40\r\n",
       "length[];"},
      {"with the total and the unit",
       "Level,Name,Count,Total,\"length (mm, to 0.5)\"\r\n0,Bookcase,2,2,\r\n1,Side,2,4,1800\r\n"
       "2,Dowel,4,16,40\r\n",
       "length[mm, to 0.5];"},
      {"per file, older: the sum headed Total",
       "File,a.obj\r\nLevel,Name,Count,length\r\n\r\nFile,b.obj\r\nLevel,Name,Count,length\r\n"
       "\r\nAll files\r\n"
       "Level,Name,a.obj,b.obj,Total,length (in)\r\n0,Bookcase,1,1,2,\r\n1,Side,1,1,2,1800\r\n"
       "2,Dowel,4,0,4,40\r\n",
       "length[in];"},
      {"per file, each file's pieces added up: 1 x 1 x 4 + 0",
       "File,a.obj\r\nLevel,Name,Count,Total,length\r\n\r\nFile,b.obj\r\n"
       "Level,Name,Count,Total,length\r\n\r\nAll files\r\n"
       "Level,Name,a.obj,b.obj,Count,Total,length (in)\r\n0,Bookcase,1,1,2,2,\r\n"
       "1,Side,1,1,2,2,1800\r\n2,Dowel,4,0,4,4,40\r\n",
       "length[in];"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputTable table;
    std::string error;
    ASSERT_TRUE(kitroll::ReadSavedCensus(c.csv, SavedForm::kCsv, "saved", {}, table, error))
        << error;
    std::vector<std::string> expected{c.columns};
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(Lines(table), expected);
  }
}

// A total that the counts do not give, or a count of all files that is not their sum, is
// refused with where it is: a hand-edited number is not put right, nor taken for a text.
TEST(SavedTotals, TotalsThatTheCountsDoNotGiveAreRefused) {
  const std::string kTwoFiles =
      "File,a.obj\r\n\r\nFile,b.obj\r\n\r\nAll files\r\nLevel,Name,a.obj,b.obj,Count,Total\r\n";
  const struct {
    std::string csv;
    std::string error;
  } cases[] = {
      {"Level,Name,Count,Total\r\n0,Bookcase,2,2\r\n1,Side,2,2\r\n",
       "saved: record 3: total 2 is not the count times the counts of the rows it is nested in, "
       "4"},
      {"Level,Name,Count,Total\r\n0,Bookcase,2,2\r\n1,Side,2,\r\n",
       "saved: record 3: total none (beyond 63 bits) is not the count times the counts of the "
       "rows it is nested in, 4"},
      {"Level,Name,Count,Total\r\n0,Box,1,x\r\n", "saved: record 2: total \"x\" is no number"},
      {"Level,Name,Count,Total\r\n0,Box,9223372036854775807,9223372036854775807\r\n"
       "1,Peg,2,18446744073709551614\r\n",
       "saved: record 3: total \"18446744073709551614\" is more than 9223372036854775807"},
      {"Level,Name,Count,Total\r\n0,Box,9223372036854775807,9223372036854775807\r\n"
       "1,Peg,2,1\r\n",
       "saved: record 3: total 1 is not the count times the counts of the rows it is nested in, "
       "none (beyond 63 bits)"},
      {kTwoFiles + "0,Bike,2,1,3,3\r\n1,Wheel,2,2,4,8\r\n",
       "saved: record 8: total 8 is not the count times the counts of the rows it is nested in, 6"},
      {kTwoFiles + "0,Bike,2,1,4,4\r\n",
       "saved: record 7: count 4 is not the sum of the files' counts, 3"},
  };
  for (const auto& c : cases) {
    OutputTable table;
    std::string error;
    EXPECT_FALSE(kitroll::ReadSavedCensus(c.csv, SavedForm::kCsv, "saved", {}, table, error))
        << c.csv;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// JSON's totals too, each file's pieces of a combined table from its "counts".
TEST(SavedTotals, JsonTotalsAreCheckedAsCsvsAre) {
  const auto census = [](const std::string& wheel) {
    return "{\"version\": 2, \"columns\": [], \"files\": [], \"combined\": {\"paths\": [\"a\", "
           "\"b\"], \"rows\": [{\"name\": \"Bike\", \"count\": 3, \"total\": 3, \"counts\": [2, "
           "1], \"texts\": [], \"rows\": [{\"name\": \"Wheel\", \"count\": 4, " +
           wheel + ", \"texts\": [], \"rows\": []}]}]}}";
  };
  const struct {
    std::string wheel;
    std::string error;  // empty: read
  } cases[] = {
      {"\"total\": 6, \"counts\": [2, 2]", ""},
      // Older: no total.
      {"\"counts\": [2, 2]", ""},
      {"\"total\": 8, \"counts\": [2, 2]",
       "saved: combined.rows[0].rows[0]: total 8 is not the count times the counts of the rows "
       "it is nested in, 6"},
      {"\"total\": null, \"counts\": [2, 2]", "saved: combined.rows[0].rows[0]: total none"},
      {"\"total\": \"6\", \"counts\": [2, 2]",
       "saved: combined.rows[0].rows[0].total: expected a count or null"},
      {"\"total\": 6, \"counts\": [2, -2]",
       "saved: combined.rows[0].rows[0].counts: expected an array of counts"},
  };
  for (const auto& c : cases) {
    OutputTable table;
    std::string error;
    EXPECT_EQ(
        kitroll::ReadSavedCensus(census(c.wheel), SavedForm::kJson, "saved", {}, table, error),
        c.error.empty())
        << c.wheel;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(SizeHeads, TheSizesThatTheGeometryGivesSayTheirUnitAndTheirStep) {
  SizeUnits mm;
  mm.sizes = modelimport::LengthUnit::kMillimetre;
  SizeUnits halves = mm;
  modelimport::StepFault("0.5", halves.rounding);
  SizeUnits fractions;
  fractions.sizes = modelimport::LengthUnit::kInch;
  fractions.rounding.fractions = 32;
  const SizeUnits none;
  // A stock file's weights, with sizes and without.
  SizeUnits stock = mm;
  stock.weightInKg = true;
  SizeUnits stockOnly;
  stockOnly.weightInKg = true;
  const struct {
    const char* column;
    const SizeUnits* units;
    const char* head;
  } cases[] = {
      {"length", &mm, "length (mm)"},
      {"Width", &halves, "Width (mm, to 0.5)"},
      {"size", &fractions, "size (in, to 1/32)"},
      // Area and volume are never rounded.
      {"area", &halves, "area (mm2)"},
      {"volume", &fractions, "volume (in3)"},
      {"Material", &halves, "Material"},
      {"length", &none, "length"},
      {"length", nullptr, "length"},
      {"Weight", &stock, "Weight (kg)"},
      {"weight", &stockOnly, "weight (kg)"},
      {"length", &stockOnly, "length"},
      // A model's own property named weight, of a unit unknown.
      {"Weight", &mm, "Weight"},
  };
  for (const auto& c : cases) {
    const std::string head = kitroll::ColumnHead(c.column, c.units);
    EXPECT_EQ(head, c.head);
    // Read back, the name whole.
    EXPECT_EQ(kitroll::SplitColumnHead(head).name, c.column);
  }
  EXPECT_EQ(kitroll::SplitColumnHead("Wood (kg)").name, "Wood (kg)");
  EXPECT_EQ(kitroll::SplitColumnHead("thickness (in, to 1/16)").said, "in, to 1/16");
}

}  // namespace
