#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "output/census_output.h"
#include "output_scenes.h"
#include "python_reader.h"

namespace {

using kitroll::Format;
using kitroll::OutputOptions;
using nlohmann::json;
using outputtest::Put;
using scene::Scene;

// Names and texts with every character that CSV must quote, a tab, Latin-1 bytes and a
// name kept in UTF-8 ("Стол"), which the outputs must hand over whole.
class OddTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* rack = scene.AddNode("Rack, \"big\"\t01");
    rack->SetGroupHead(true);
    scene.AddNode("Bolt\r\n01", rack);
    scene.AddNode("Bolt02", rack);
    auto* cafe = scene.AddNode(
        "Caf\xe9"
        "01");
    Put(cafe, "\xe9t\xe9, \"x\"\r\ny", 1);
    Put(cafe, "", 2);
    auto* table = scene.AddNode(
        "\xd0\xa1\xd1\x82\xd0\xbe\xd0\xbb"
        "01");
    Put(table, "\xd0\xa1\xd1\x82\xd0\xbe\xd0\xbb", 2);
    census = outputtest::CensusOfAll(scene);
  }

  Scene scene;
  CensusTable census;
  AttribTable attribs{{"Wood", 1}, {"N\xf6te", 2}};
};

TEST_F(OddTexts, CsvIsRfc4180WithCrLfAndUtf8) {
  EXPECT_EQ(kitroll::RenderCensus(census, attribs, OutputOptions{Format::kCsv}),
            "Level,Name,Count,Total,Wood,N\xc3\xb6te\r\n"
            "0,\"Rack, \"\"big\"\"\t\",1,1,,\r\n"
            "1,\"Bolt\r\n\",1,1,,\r\n"
            "1,Bolt,1,1,,\r\n"
            "0,Caf\xc3\xa9,1,1,\"\xc3\xa9t\xc3\xa9, \"\"x\"\"\r\ny\",\r\n"
            "0,\xd0\xa1\xd1\x82\xd0\xbe\xd0\xbb,1,1,,\xd0\xa1\xd1\x82\xd0\xbe\xd0\xbb\r\n");
}

TEST_F(OddTexts, PythonReadsTheCsvAndTheJsonOfEachOptionWhole) {
  struct Case {
    bool ignoreAttributes;
    bool showSubgroups;
    json csv;
    json document;
  };
  const json rack = {{"name", "Rack, \"big\"\t"}, {"count", 1}, {"texts", {nullptr, nullptr}}};
  const Case cases[] = {
      {false,
       true,
       {{"Level", "Name", "Count", "Total", "Wood", "Nöte"},
        {"0", "Rack, \"big\"\t", "1", "1", "", ""},
        {"1", "Bolt\r\n", "1", "1", "", ""},
        {"1", "Bolt", "1", "1", "", ""},
        {"0", "Café", "1", "1", "été, \"x\"\r\ny", ""},
        {"0", "Стол", "1", "1", "", "Стол"}},
       json::parse(R"({"version": 2, "columns": ["Wood", "Nöte"], "rows": [
          {"name": "Rack, \"big\"\t", "count": 1, "total": 1, "texts": [null, null], "rows": [
            {"name": "Bolt\r\n", "count": 1, "total": 1, "texts": [null, null], "rows": []},
            {"name": "Bolt", "count": 1, "total": 1, "texts": [null, null], "rows": []}]},
          {"name": "Café", "count": 1, "total": 1, "texts": ["été, \"x\"\r\ny", ""], "rows": []},
          {"name": "Стол", "count": 1, "total": 1, "texts": [null, "Стол"], "rows": []}]})")},
      {true,
       true,
       {{"Level", "Name", "Count", "Total"},
        {"0", "Rack, \"big\"\t", "1", "1"},
        {"1", "Bolt\r\n", "1", "1"},
        {"1", "Bolt", "1", "1"},
        {"0", "Café", "1", "1"},
        {"0", "Стол", "1", "1"}},
       json::parse(R"({"version": 2, "columns": [], "rows": [
          {"name": "Rack, \"big\"\t", "count": 1, "total": 1, "texts": [], "rows": [
            {"name": "Bolt\r\n", "count": 1, "total": 1, "texts": [], "rows": []},
            {"name": "Bolt", "count": 1, "total": 1, "texts": [], "rows": []}]},
          {"name": "Café", "count": 1, "total": 1, "texts": [], "rows": []},
          {"name": "Стол", "count": 1, "total": 1, "texts": [], "rows": []}]})")},
      {false,
       false,
       {{"Level", "Name", "Count", "Total", "Wood", "Nöte"},
        {"0", "Rack, \"big\"\t", "1", "1", "", ""},
        {"0", "Café", "1", "1", "été, \"x\"\r\ny", ""},
        {"0", "Стол", "1", "1", "", "Стол"}},
       json::parse(R"({"version": 2, "columns": ["Wood", "Nöte"], "rows": [
          {"name": "Rack, \"big\"\t", "count": 1, "total": 1, "texts": [null, null], "rows": []},
          {"name": "Café", "count": 1, "total": 1, "texts": ["été, \"x\"\r\ny", ""], "rows": []},
          {"name": "Стол", "count": 1, "total": 1, "texts": [null, "Стол"], "rows": []}]})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ignoreAttributes " << c.ignoreAttributes
                                    << " showSubgroups " << c.showSubgroups);
    OutputOptions csv{Format::kCsv, c.ignoreAttributes, c.showSubgroups};
    EXPECT_EQ(outputtest::ReadWithPythonCsv(kitroll::RenderCensus(census, attribs, csv)), c.csv);
    OutputOptions document{Format::kJson, c.ignoreAttributes, c.showSubgroups};
    json expected = c.document;
    expected["refused"] = json::array();
    EXPECT_EQ(outputtest::ReadWithPythonJson(kitroll::RenderCensus(census, attribs, document)),
              expected);
  }
}

// The inputs that could not be counted are in the JSON, paths and reasons in UTF-8.
TEST_F(OddTexts, JsonListsTheRefusedInputs) {
  const std::vector<kitroll::Refusal> refused{
      {"gone.obj", "does not exist"}, {"bad\xff.3ds", "cannot be imported: chunk \xe9 is broken"}};
  OutputOptions options{Format::kJson};
  options.refused = &refused;
  const json document =
      outputtest::ReadWithPythonJson(kitroll::RenderCensus(census, attribs, options));
  EXPECT_EQ(document.at("refused"), json::parse(R"([
      {"path": "gone.obj", "reason": "does not exist"},
      {"path": "bad\ufffd.3ds", "reason": "cannot be imported: chunk \ufffd is broken"}])"));
  EXPECT_EQ(document.at("rows").size(), 3u);
  const kitroll::FileCensus file{"one.json", &census};
  EXPECT_EQ(outputtest::ReadWithPythonJson(kitroll::RenderPerFile({file}, attribs, options))
                .at("refused"),
            document.at("refused"));
}

// With the mark, CSV is the same bytes after the three of U+FEFF, guarded or raw; the other
// formats have none.
TEST_F(OddTexts, ByteOrderMarkGoesBeforeCsvOnly) {
  const std::string bom = "\xef\xbb\xbf";
  const kitroll::FileCensus file{"one.json", &census};
  for (const Format format : {Format::kTsv, Format::kCsv, Format::kJson}) {
    for (const bool raw : {false, true}) {
      if (raw && format != Format::kCsv) continue;
      OutputOptions plain{format}, marked{format};
      plain.rawCsv = marked.rawCsv = raw;
      marked.byteOrderMark = true;
      const std::string prefix = format == Format::kCsv ? bom : "";
      EXPECT_EQ(kitroll::RenderCensus(census, attribs, marked),
                prefix + kitroll::RenderCensus(census, attribs, plain));
      EXPECT_EQ(kitroll::RenderPerFile({file}, attribs, marked),
                prefix + kitroll::RenderPerFile({file}, attribs, plain));
    }
  }
}

// A text field that starts as a spreadsheet formula would (or with the tab or CR that a
// spreadsheet drops before one) starts with "'", which shows it as text: names, texts and
// attribute names, never the numbers. With rawCsv the texts are as they are.
TEST(CsvJsonOutput, CsvGuardsTextsThatStartLikeFormulas) {
  struct Case {
    std::string name;  // the node's name; its base name is the row's
    std::string text;
    bool guarded;
  };
  const std::vector<Case> cases{
      {"=HYPERLINK(\"http://x\",\"y\")01", "=1+2", true},
      {"+Box01", "+x", true},
      {"-Box01", "-3 mm", true},
      {"@Box01", "@SUM(A1:A9)", true},
      {"\tBox01", "\tx", true},
      {"\rBox01", "\r=1", true},
      {"Box=01", "5+5", false},
      {"'Box01", "'=1", false},
  };
  Scene scene;
  for (const Case& c : cases) Put(scene.AddNode(c.name), c.text, 1);
  const CensusTable census = outputtest::CensusOfAll(scene);
  const AttribTable attribs{{"-Wood", 1}};
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "guarded");
    const std::string quote = raw ? "" : "'";
    json expected = json::array({{"Level", "Name", "Count", "Total", quote + "-Wood"}});
    for (const Case& c : cases) {
      const std::string guard = c.guarded ? quote : "";
      expected.push_back(
          {"0", guard + c.name.substr(0, c.name.size() - 2), "1", "1", guard + c.text});
    }
    OutputOptions options{Format::kCsv};
    options.rawCsv = raw;
    EXPECT_EQ(outputtest::ReadWithPythonCsv(kitroll::RenderCensus(census, attribs, options)),
              expected);
  }
}

TEST(CsvJsonOutput, EmptyCensusIsTheHeaderOrNoRows) {
  OutputOptions csv{Format::kCsv};
  EXPECT_EQ(kitroll::RenderCensus(CensusTable{}, AttribTable{{"A", 1}}, csv),
            "Level,Name,Count,Total,A\r\n");
  OutputOptions document{Format::kJson};
  EXPECT_EQ(json::parse(kitroll::RenderCensus(CensusTable{}, AttribTable{}, document)),
            json::parse(R"({"version": 2, "columns": [], "rows": [], "refused": []})"));
}

}  // namespace
