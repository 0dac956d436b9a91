#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "census/census_writer.h"
#include "output/census_output.h"
#include "output_scenes.h"
#include "scene_sketch.h"
#include "temp_file.h"

namespace {

using kitroll::FileCensus;
using kitroll::Format;
using kitroll::OutputOptions;
using minihost::Scene;
using outputtest::Census;
using outputtest::Put;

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

TEST_F(TsvOutput, IsWriteCensusWithEveryNewlineAsCrLfForEachOption) {
  struct Case {
    bool ignoreAttributes;
    bool showSubgroups;
    std::string expected;
  };
  const Case cases[] = {
      {false, true,
       "Chair\t2\toak\t \r\n  Leg\t2\t \ttwo\r\nlines\r\n  Seat\t1\t \t \r\n"
       "Lamp\t1\tcr\r\r\nlf\t\t \r\n"},
      {false, false, "Chair\t2\toak\t \r\nLamp\t1\tcr\r\r\nlf\t\t \r\n"},
      {true, true, "Chair\t2\r\n  Leg\t2\r\n  Seat\t1\r\nLamp\t1\r\n"},
      {true, false, "Chair\t2\r\nLamp\t1\r\n"},
  };
  for (const Case& c : cases) {
    OutputOptions options{Format::kTsv, c.ignoreAttributes, c.showSubgroups};
    std::string tsv = kitroll::RenderCensus(table, attribs, options);
    EXPECT_EQ(tsv, c.expected) << c.ignoreAttributes << c.showSubgroups;
    EXPECT_EQ(tsv, WithCrLf(WrittenHere(table, attribs, options)));
  }
}

TEST_F(TsvOutput, EmptyCensusIsEmpty) {
  EXPECT_EQ(kitroll::RenderCensus(CensusTable{}, attribs, OutputOptions{}), "");
}

TEST_F(TsvOutput, PerFileIsEachPathThenItsCensusWithEmptyLinesBetween) {
  Scene other;
  testsupport::Sketch(other, "Box01 Box02");
  CensusTable boxes = Census(other, "Box01 Box02");
  CensusTable none;
  OutputOptions options{Format::kTsv, true, true};
  std::vector<FileCensus> files{
      {"a/chairs.json", &table}, {"empty.obj", &none}, {"boxes.3ds", &boxes}};
  EXPECT_EQ(kitroll::RenderPerFile(files, attribs, options),
            "a/chairs.json\r\nChair\t2\r\n  Leg\t2\r\n  Seat\t1\r\nLamp\t1\r\n"
            "\r\nempty.obj\r\n"
            "\r\nboxes.3ds\r\nBox\t2\r\n");
}

}  // namespace
