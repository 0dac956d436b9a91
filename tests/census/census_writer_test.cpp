/*
 * Checks the bytes that the census writer puts into a file: one line per entry with the indented
 * name, the count and, unless attributes are ignored, one column per attribute, all parted by
 * tabs. Tests build a table either by running the collector over a sketched scene or by filling in
 * entries directly, attach texts to nodes, write to a temporary file and compare what is read
 * back. Expected strings use plain newlines and pass through a helper, so the same tests hold
 * where text mode changes them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "attrib/attrib_store.h"
#include "census/census_collector.h"
#include "census/census_writer.h"
#include "scene_sketch.h"
#include "temp_file.h"

namespace {

using scene::Scene;
using testsupport::Pick;
using testsupport::Sketch;

// The stored length counts the terminating zero: "oak" is stored as 4 bytes, and an empty text as
// 1 byte, which keeps it distinct from no text at all.
void Put(INode* node, const std::string& text, std::int32_t id) {
  auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1), id);
}

// `text` with each "\n" as text mode writes it.
std::string Lines(const std::string& text) {
  std::string out;
  // Room for the case where every character is a newline that becomes two bytes.
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c == '\n')
      out += testsupport::TextNewline();
    else
      out += c;
  }
  return out;
}

struct Written {
  bool ok;
  std::string bytes;
};

// Opens the file in text mode, so newlines are translated on the way out, and reads it back as raw
// bytes. The close must come before the reading, since it flushes what is still buffered.
Written Write(const CensusTable& table, const AttribTable& attribs, bool ignoreAttributes,
              bool showSubgroups) {
  std::string path = testsupport::TempPath("census.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {false, ""};
  bool ok = WriteCensus(file, table, attribs, ignoreAttributes, showSubgroups);
  EXPECT_EQ(std::fclose(file), 0);
  Written written{ok, testsupport::ReadBytes(path)};
  std::remove(path.c_str());
  return written;
}

// The chairs with two attributes, where only the first leg has a text, for the first.
class ChairsCensus : public ::testing::Test {
 protected:
  void SetUp() override {
    Sketch(scene,
           "Chair01[Leg01 Leg02 Leg03 Leg04 Seat] Chair02[Leg05 Leg06 Leg07 Leg08 Seat01] "
           "Table01 Table02");
    // A row shows the texts of its entry's first node. Leg01 is the first leg counted, so "oak"
    // appears on the row for all four legs.
    Put(scene.FindByName("Leg01"), "oak", 20);
    census.Reset();
    for (INode* node : Pick(scene,
                            "Chair01 Leg01 Leg02 Leg03 Leg04 Seat Chair02 Leg05 Leg06 "
                            "Leg07 Leg08 Seat01 Table01 Table02"))
      census.VisitNode(node, census.startDepth);
  }

  // The census entries point at nodes of this scene, so it has to live as long as they are used.
  Scene scene;
  CensusCollector census;
  AttribTable attribs{{"Wood", 20}, {"Finish", 21}};
};

TEST_F(ChairsCensus, WritesTheTabSeparatedLinesOfEachOption) {
  struct Case {
    bool ignoreAttributes;
    bool showSubgroups;
    std::string expected;
  };
  // In the first case the legs give two spaces for depth 1, then the count, "oak", and a lone
  // space for the missing Finish. Hiding subgroups drops the rows below depth 0; ignoring
  // attributes drops their tabs as well as their texts.
  const Case cases[] = {
      {false, true, "Chair\t2\t \t \n  Leg\t4\toak\t \n  Seat\t1\t \t \nTable\t2\t \t \n"},
      {false, false, "Chair\t2\t \t \nTable\t2\t \t \n"},
      {true, true, "Chair\t2\n  Leg\t4\n  Seat\t1\nTable\t2\n"},
      {true, false, "Chair\t2\nTable\t2\n"},
  };
  for (const Case& c : cases) {
    Written w = Write(census.table, attribs, c.ignoreAttributes, c.showSubgroups);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.bytes, Lines(c.expected))
        << "ignoreAttributes " << c.ignoreAttributes << " showSubgroups " << c.showSubgroups;
  }
}

// Box has an empty text for One, so nothing stands between its tabs, and no text for Two, so a
// space does. The tab and newline inside Cup's text are not escaped, which splits its row over two
// lines.
TEST(CensusWriter, MissingTextIsASpaceEmptyTextIsEmptyAndTextsGoOutRaw) {
  Scene scene;
  Sketch(scene, "Box01 Cup01 Pan01");
  Put(scene.FindByName("Box01"), "", 1);
  Put(scene.FindByName("Cup01"), "a\tb\nc", 1);
  Put(scene.FindByName("Pan01"), "x", 2);
  CensusCollector census;
  census.Reset();
  for (INode* node : Pick(scene, "Box01 Cup01 Pan01")) census.VisitNode(node, 0);
  Written w = Write(census.table, AttribTable{{"One", 1}, {"Two", 2}}, false, true);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.bytes, Lines("Box\t1\t\t \nCup\t1\ta\tb\nc\t \nPan\t1\t \tx\n"));
}

TEST(CensusWriter, EmptyCensusWritesAnEmptyFile) {
  Written w = Write(CensusTable{}, AttribTable{{"One", 1}}, false, true);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.bytes, "");
}

// Far more than one block of output, against the same lines printed one by one.
TEST(CensusWriter, ManyBlocksGiveTheSameBytesAsPrintingEachField) {
  Scene scene;
  CensusTable table;
  std::string expected;
  // The periods vary indents, names and texts so that fields of many lengths fall across block
  // ends. Counts run from -100000 to 791792081, which covers negative numbers and fits 32 bits.
  // Every third node has no text and shows a space, while node 40 has an empty one and shows
  // nothing.
  for (int i = 0; i < 100000; ++i) {
    INode* node = scene.AddNode("n");
    std::string text(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
    if (i % 3 != 0) Put(node, text, 9);
    std::int32_t depth = i % 4;
    std::string name = "Part" + std::string(static_cast<std::size_t>(i % 17), 'x');
    table.push_back(CensusEntry{node, name, i * 7919 - 100000, 0, 0, depth});
    expected += std::string(2 * static_cast<std::size_t>(depth), ' ') + name + "\t" +
                std::to_string(i * 7919 - 100000) + "\t" + (i % 3 != 0 ? text : " ") + "\n";
  }
  Written w = Write(table, AttribTable{{"Text", 9}}, false, true);
  EXPECT_TRUE(w.ok);
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not megabytes of text.
  EXPECT_TRUE(w.bytes == Lines(expected))
      << "sizes " << w.bytes.size() << " and " << Lines(expected).size();
}

// Short fields are copied in overlapping pieces; with every byte different, a piece taken
// from the wrong place shows.
TEST(CensusWriter, NamesAndTextsOfEveryShortLengthComeOutWhole) {
  Scene scene;
  CensusTable table;
  std::string expected;
  // Letters repeat only after 26, so bytes closer together than that always differ.
  auto distinct = [](std::size_t length, char first) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(first + i % 26);
    return s;
  };
  for (std::size_t length = 0; length <= 40; ++length) {
    INode* node = scene.AddNode("n");
    std::string text = distinct(length, 'a');
    Put(node, text, 9);
    // One longer than the text, so that no name is empty. Names use capitals and texts small
    // letters, which shows when one field ends up in the other.
    std::string name = distinct(length + 1, 'A');
    table.push_back(CensusEntry{node, name, 1, 0, 0, 0});
    expected += name + "\t1\t" + text + "\n";
  }
  Written w = Write(table, AttribTable{{"Text", 9}}, false, true);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.bytes, Lines(expected));
}

TEST(CensusWriter, LinesLongerThanABlockAreWrittenWhole) {
  Scene scene;
  INode* node = scene.AddNode("Big01");
  std::string text(1500000, 't');
  Put(node, text, 1);
  std::string name(3000000, 'n');
  // The long line has short ones on both sides, to show that output before it is kept and output
  // after it goes on properly. The null node gives a space for its text, and the last entry writes
  // the same long text again.
  CensusTable table{CensusEntry{nullptr, "Small", 1, 0, 0, 0}, CensusEntry{node, name, 3, 0, 0, 2},
                    CensusEntry{node, "After", 2, 0, 0, 1}};
  Written w = Write(table, AttribTable{{"One", 1}}, false, true);
  EXPECT_TRUE(w.ok);
  EXPECT_TRUE(w.bytes ==
              Lines("Small\t1\t \n    " + name + "\t3\t" + text + "\n  After\t2\t" + text + "\n"));
}

// Under Wine the full device is Z:\dev\full.
TEST(CensusWriter, FullDeviceIsAFailure) {
#ifdef _WIN32
  const char* full = "Z:\\dev\\full";
#else
  const char* full = "/dev/full";
#endif
  CensusTable table{CensusEntry{nullptr, "Box", 1, 0, 0, 0}};
  std::FILE* file = std::fopen(full, "w");
  ASSERT_NE(file, nullptr);
  // The device accepts the open and refuses the data. A line this short can sit in the stream's
  // buffer, so the failure may surface only on a flush, yet WriteCensus has to report it before
  // the file is closed.
  EXPECT_FALSE(WriteCensus(file, table, AttribTable{}, false, true));
  std::fclose(file);
}

}  // namespace
