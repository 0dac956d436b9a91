#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "census/census_writer.h"
#include "output/census_output.h"
#include "output/tsv_output.h"
#include "output_scenes.h"
#include "scene_sketch.h"
#include "temp_file.h"

namespace {

using kitroll::FileCensus;
using kitroll::Format;
using kitroll::OutputOptions;
using outputtest::Census;
using outputtest::Put;
using scene::Scene;

// What WriteCensus puts into a file here, where text mode leaves "\n" alone.
std::string WrittenHere(const CensusTable& table, const AttribTable& attribs,
                        const OutputOptions& options) {
  std::string path = testsupport::TempPath("census.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return "";
  EXPECT_TRUE(WriteCensus(file, table, attribs, options.ignoreAttributes, options.showSubgroups));
  std::fclose(file);
  std::string bytes = testsupport::ReadBytes(path);
  std::remove(path.c_str());
  return bytes;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Two chairs, whose members the census counts in the first only, and texts that hold line
// ends.
class TsvOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Sketch(scene, "Chair01[Leg01 Leg02 Seat01] Chair02[Leg03 Leg04 Seat02] Lamp01");
    Put(scene.FindByName("Chair01"), "oak", 1);
    Put(scene.FindByName("Leg01"), "two\nlines", 2);
    Put(scene.FindByName("Lamp01"), "cr\r\nlf\t", 1);
    table = Census(scene, "Chair01 Chair02 Lamp01");
  }

  Scene scene;
  CensusTable table;
  AttribTable attribs{{"Wood", 1}, {"Note", 2}};
};

// The export is the module's bytes; the TSV the same lines and fields, a text's control
// characters as '?', lines ending in LF.
TEST_F(TsvOutput, ExportIsWriteCensusWithEveryNewlineAsCrLfAndTsvItsFieldsForEachOption) {
  struct Case {
    bool ignoreAttributes;
    bool showSubgroups;
    std::string exported;
    std::string tsv;
  };
  const Case cases[] = {
      {false, true,
       "Chair\t2\toak\t \r\n  Leg\t2\t \ttwo\r\nlines\r\n  Seat\t1\t \t \r\n"
       "Lamp\t1\tcr\r\r\nlf\t\t \r\n",
       "Chair\t2\toak\t \n  Leg\t2\t \ttwo?lines\n  Seat\t1\t \t \nLamp\t1\tcr??lf?\t \n"},
      {false, false, "Chair\t2\toak\t \r\nLamp\t1\tcr\r\r\nlf\t\t \r\n",
       "Chair\t2\toak\t \nLamp\t1\tcr??lf?\t \n"},
      {true, true, "Chair\t2\r\n  Leg\t2\r\n  Seat\t1\r\nLamp\t1\r\n",
       "Chair\t2\n  Leg\t2\n  Seat\t1\nLamp\t1\n"},
      {true, false, "Chair\t2\r\nLamp\t1\r\n", "Chair\t2\nLamp\t1\n"},
  };
  for (const Case& c : cases) {
    OutputOptions options{Format::kExport, c.ignoreAttributes, c.showSubgroups};
    const std::string exported = kitroll::RenderCensus(table, attribs, options);
    EXPECT_EQ(exported, c.exported) << c.ignoreAttributes << c.showSubgroups;
    EXPECT_EQ(exported, WithCrLf(WrittenHere(table, attribs, options)));
    options.format = Format::kTsv;
    EXPECT_EQ(kitroll::RenderCensus(table, attribs, options), c.tsv)
        << c.ignoreAttributes << c.showSubgroups;
  }
}

// Names and texts in the host's 8-bit text: one that fits Latin-1 as its bytes, one beyond it
// in UTF-8. The TSV has both in UTF-8, and the module's export read back gives the same.
TEST(TsvText, NamesAndTextsAreUtf8WhereTheExportHasTheHostsText) {
  const std::string boden =
      "B\xF6"
      "den";
  const std::string lid = "\xD0\x9A\xD1\x80\xD1\x8B\xD1\x88\xD0\xBA\xD0\xB0";
  const std::string names = boden + "01 " + boden + "02 " + lid;
  Scene scene;
  testsupport::Sketch(scene, names);
  Put(scene.FindByName(boden + "01"),
      "Eiche f\xFCr au\xDF"
      "en",
      1);
  Put(scene.FindByName(lid), "\xD0\xB4\xD1\x83\xD0\xB1", 1);
  const CensusTable census = Census(scene, names);
  const AttribTable wood{{"Wood", 1}};
  OutputOptions options{Format::kExport, false, true};
  const std::string exported = kitroll::RenderCensus(census, wood, options);
  EXPECT_EQ(exported,
            "B\xF6"
            "den\t2\tEiche f\xFCr au\xDF"
            "en\r\n"
            "\xD0\x9A\xD1\x80\xD1\x8B\xD1\x88\xD0\xBA\xD0\xB0\t1\t\xD0\xB4\xD1\x83\xD0\xB1\r\n");
  options.format = Format::kTsv;
  const std::string tsv = kitroll::RenderCensus(census, wood, options);
  EXPECT_EQ(tsv,
            "B\xC3\xB6"
            "den\t2\tEiche f\xC3\xBCr au\xC3\x9F"
            "en\n"
            "\xD0\x9A\xD1\x80\xD1\x8B\xD1\x88\xD0\xBA\xD0\xB0\t1\t\xD0\xB4\xD1\x83\xD0\xB1\n");
  EXPECT_EQ(kitroll::ExportAsTsv(exported), tsv);
  EXPECT_EQ(kitroll::ExportAsTsv(""), "");
}

TEST_F(TsvOutput, EmptyCensusIsEmpty) {
  EXPECT_EQ(kitroll::RenderCensus(CensusTable{}, attribs, OutputOptions{}), "");
}

TEST_F(TsvOutput, PerFileIsEachPathThenItsCensusWithEmptyLinesBetween) {
  Scene other;
  testsupport::Sketch(other, "Box01 Box02");
  CensusTable boxes = Census(other, "Box01 Box02");
  CensusTable none;
  OutputOptions options{Format::kExport, true, true};
  std::vector<FileCensus> files{
      {"a/chairs.json", &table}, {"empty.obj", &none}, {"boxes.3ds", &boxes}};
  EXPECT_EQ(kitroll::RenderPerFile(files, attribs, options),
            "a/chairs.json\r\nChair\t2\r\n  Leg\t2\r\n  Seat\t1\r\nLamp\t1\r\n"
            "\r\nempty.obj\r\n"
            "\r\nboxes.3ds\r\nBox\t2\r\n");
  options.format = Format::kTsv;
  EXPECT_EQ(kitroll::RenderPerFile(files, attribs, options),
            "a/chairs.json\nChair\t2\n  Leg\t2\n  Seat\t1\nLamp\t1\n"
            "\nempty.obj\n"
            "\nboxes.3ds\nBox\t2\n");
}

}  // namespace
