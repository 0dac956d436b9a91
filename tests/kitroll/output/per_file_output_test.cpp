#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "output/census_output.h"
#include "output/tsv_output.h"
#include "rows/census_rows.h"
#include "output_scenes.h"
#include "python_reader.h"
#include "scene_sketch.h"

namespace {

using kitroll::FileCensus;
using kitroll::Format;
using kitroll::OutputOptions;
using nlohmann::json;
using outputtest::Census;
using outputtest::Put;
using scene::Scene;

// One line per row: level, name, the counts, the texts ("-" for a missing one).
std::vector<std::string> Lines(const kitroll::OutputTable& table) {
  std::vector<std::string> lines;
  for (const kitroll::OutputRow& row : table.rows) {
    std::ostringstream line;
    line << row.level << ' ' << row.name;
    for (std::int64_t count : row.counts) line << ' ' << count;
    for (const std::optional<std::string>& text : row.texts) line << ' ' << text.value_or("-");
    lines.push_back(line.str());
  }
  return lines;
}

// Three inputs that share some rows: a chair whose members differ, a box, and a group
// holding a member and a nested group of one name.
class PerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Sketch(first, "Chair01[Leg01 Leg02 Seat01] Box01 Kit01[Peg01 Peg02[Pin01]]");
    testsupport::Sketch(second,
                        "Box01 Box02 Chair01[Leg01 Arm01] Lamp01 Kit01[Peg01 Peg02[Pin01]]");
    Put(second.FindByName("Box01"), "pine", 1);
    Put(second.FindByName("Lamp01"), "brass", 1);
    Put(first.FindByName("Chair01"), "oak", 1);
    Put(second.FindByName("Chair01"), "elm", 1);
    tables = {Census(first, "Chair01 Box01 Kit01"),
              Census(second, "Box01 Box02 Chair01 Lamp01 Kit01"), CensusTable{}};
  }

  std::vector<FileCensus> Files() const {
    return {
        {"first.json", &tables[0]}, {"dir/second.json", &tables[1]}, {"empty.json", &tables[2]}};
  }

  Scene first, second;
  std::vector<CensusTable> tables;
  AttribTable attribs{{"Wood", 1}};
};

TEST_F(PerFile, UnionMatchesRowsByTheirChainOfNamesInOrderOfFirstAppearance) {
  std::vector<const CensusTable*> censuses{&tables[0], &tables[1], &tables[2]};
  EXPECT_EQ(
      Lines(kitroll::UnionRows(censuses, attribs, OutputOptions{}.Rows())),
      (std::vector<std::string>{"0 Chair 1 1 0 oak", "1 Leg 2 1 0 -", "1 Seat 1 0 0 -",
                                "1 Arm 0 1 0 -", "0 Box 1 2 0 -", "0 Kit 1 1 0 -", "1 Peg 1 1 0 -",
                                "1 Peg 1 1 0 -", "2 Pin 1 1 0 -", "0 Lamp 0 1 0 brass"}));
  EXPECT_EQ(
      Lines(kitroll::UnionRows(censuses, attribs, OutputOptions{Format::kCsv, true, false}.Rows())),
      (std::vector<std::string>{"0 Chair 1 1 0", "0 Box 1 2 0", "0 Kit 1 1 0", "0 Lamp 0 1 0"}));
}

TEST_F(PerFile, CsvHasEachFileThenTheCombinedTableAndPythonReadsIt) {
  OutputOptions options{Format::kCsv, false, false};
  json records = outputtest::ReadWithPythonCsv(kitroll::RenderPerFile(Files(), attribs, options));
  EXPECT_EQ(records, json::parse(R"([
      ["File", "first.json"], ["Level", "Name", "Count", "Total", "Wood"],
      ["0", "Chair", "1", "1", "oak"], ["0", "Box", "1", "1", ""], ["0", "Kit", "1", "1", ""],
      [],
      ["File", "dir/second.json"], ["Level", "Name", "Count", "Total", "Wood"],
      ["0", "Box", "2", "2", "pine"], ["0", "Chair", "1", "1", "elm"], ["0", "Lamp", "1", "1", "brass"],
      ["0", "Kit", "1", "1", ""],
      [],
      ["File", "empty.json"], ["Level", "Name", "Count", "Total", "Wood"],
      [],
      ["All files"],
      ["Level", "Name", "first.json", "dir/second.json", "empty.json", "Count", "Total",
       "Wood"],
      ["0", "Chair", "1", "1", "0", "2", "2", "oak"], ["0", "Box", "1", "2", "0", "3", "3", ""],
      ["0", "Kit", "1", "1", "0", "2", "2", ""], ["0", "Lamp", "0", "1", "0", "1", "1", "brass"]])"));
}

TEST_F(PerFile, JsonHasEachFileThenTheCombinedTableAndPythonReadsIt) {
  std::vector<FileCensus> files{{"first.json", &tables[0]}, {"empty\xff.json", &tables[2]}};
  OutputOptions options{Format::kJson, true, true};
  json document = outputtest::ReadWithPythonJson(kitroll::RenderPerFile(files, attribs, options));
  json pegs = json::parse(R"([{"name": "Peg", "count": 1, "total": 1, "texts": [], "rows": []},
      {"name": "Peg", "count": 1, "total": 1, "texts": [], "rows": [
        {"name": "Pin", "count": 1, "total": 1, "texts": [], "rows": []}]}])");
  json combinedPegs =
      json::parse(R"([{"name": "Peg", "count": 1, "total": 1, "counts": [1, 0], "texts": [],
        "rows": []},
      {"name": "Peg", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": [
        {"name": "Pin", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": []}]}])");
  EXPECT_EQ(document, json::parse(R"({"version": 2, "columns": [],
      "files": [
        {"path": "first.json", "rows": [
          {"name": "Chair", "count": 1, "total": 1, "texts": [], "rows": [
            {"name": "Leg", "count": 2, "total": 2, "texts": [], "rows": []},
            {"name": "Seat", "count": 1, "total": 1, "texts": [], "rows": []}]},
          {"name": "Box", "count": 1, "total": 1, "texts": [], "rows": []},
          {"name": "Kit", "count": 1, "total": 1, "texts": [], "rows": )" +
                                  pegs.dump() + R"(}]},
        {"path": "empty\ufffd.json", "rows": []}],
      "combined": {"paths": ["first.json", "empty\ufffd.json"], "rows": [
          {"name": "Chair", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": [
            {"name": "Leg", "count": 2, "total": 2, "counts": [2, 0], "texts": [], "rows": []},
            {"name": "Seat", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": []}]},
          {"name": "Box", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": []},
          {"name": "Kit", "count": 1, "total": 1, "counts": [1, 0], "texts": [], "rows": )" +
                                  combinedPegs.dump() + "}]}, \"refused\": []}"));
}

TEST_F(PerFile, CsvGuardsPathsThatStartLikeFormulas) {
  std::vector<FileCensus> files{{"=cmd.json", &tables[2]}, {"-x.json", &tables[2]}};
  json records = outputtest::ReadWithPythonCsv(
      kitroll::RenderPerFile(files, attribs, OutputOptions{Format::kCsv}));
  EXPECT_EQ(records, json::parse(R"([
      ["File", "'=cmd.json"], ["Level", "Name", "Count", "Total", "Wood"], [],
      ["File", "'-x.json"], ["Level", "Name", "Count", "Total", "Wood"], [],
      ["All files"], ["Level", "Name", "'=cmd.json", "'-x.json", "Count", "Total",
       "Wood"]])"));
}

// A path's line holds no control character that would break the lines or the fields.
TEST_F(PerFile, TsvPathsHaveControlCharactersAsQuestionMarks) {
  std::vector<FileCensus> files{{"a\tb\nc\rd\x7f"
                                 "e.obj",
                                 &tables[2]},
                                {"dir/\x1b[31mred.obj", &tables[2]}};
  EXPECT_EQ(kitroll::RenderPerFile(files, attribs, OutputOptions{Format::kExport}),
            "a?b?c?d?e.obj\r\n\r\ndir/?[31mred.obj\r\n");
  EXPECT_EQ(kitroll::RenderPerFile(files, attribs, OutputOptions{}),
            "a?b?c?d?e.obj\n\ndir/?[31mred.obj\n");
}

}  // namespace
