// Censuses read back from the forms kitroll writes them in: the rows that the outputs show,
// whatever the form, and each fault of a file named with where it is.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "output/census_output.h"
#include "rows/census_rows.h"
#include "record/saved_census.h"
#include "output_scenes.h"
#include "scene_sketch.h"

namespace {

using kitroll::Format;
using kitroll::OutputOptions;
using kitroll::OutputTable;
using kitroll::SavedForm;

// The table as lines: level, name, counts, texts ("-" for none), and the columns first.
std::vector<std::string> Lines(const OutputTable& table) {
  std::ostringstream columns;
  for (const std::string& column : table.columns) columns << column << ';';
  std::vector<std::string> lines{columns.str()};
  for (const kitroll::OutputRow& row : table.rows) {
    std::ostringstream line;
    line << row.level << ' ' << row.name << ' ' << row.Count();
    for (const std::optional<std::string>& text : row.texts) line << ' ' << text.value_or("-");
    lines.push_back(line.str());
  }
  return lines;
}

OutputTable Read(const std::string& bytes, SavedForm form,
                 const std::vector<std::string>& names = {}) {
  OutputTable table;
  std::string error;
  EXPECT_TRUE(kitroll::ReadSavedCensus(bytes, form, "saved", names, table, error)) << error;
  return table;
}

// Two censuses with nested groups of one name, a Latin-1 name and texts, missing and not.
class Saved : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Sketch(first,
                        "Kit01[Peg01 Peg02[Pin01]] Caf\xe9"
                        "01 Box01");
    testsupport::Sketch(second, "Box02 Kit02[Peg03] Lamp01");
    outputtest::Put(first.FindByName("Kit01"), "oak, \"raw\"", 1);
    outputtest::Put(first.FindByName("Caf\xe9"
                                     "01"),
                    "cr\xe8me", 2);
    outputtest::Put(second.FindByName("Lamp01"), "brass", 1);
    tables = {outputtest::CensusOfAll(first), outputtest::CensusOfAll(second)};
  }

  scene::Scene first, second;
  std::vector<CensusTable> tables;
  AttribTable attribs{{"Wood", 1}, {"Colour", 2}};
};

TEST_F(Saved, EveryFormGivesTheRowsThatTheOutputsShow) {
  const OutputOptions shown{Format::kCsv, false, true};
  const std::vector<std::string> one = Lines(kitroll::CensusRows(tables[0], attribs, shown.Rows()));
  const std::vector<std::string> both =
      Lines(kitroll::UnionRows({&tables[0], &tables[1]}, attribs, shown.Rows()));
  const std::vector<kitroll::FileCensus> files{{"a.json", &tables[0]}, {"b.json", &tables[1]}};
  struct Case {
    Format format;
    SavedForm form;
  };
  for (const Case c :
       {Case{Format::kTsv, SavedForm::kTsv}, Case{Format::kExport, SavedForm::kTsv},
        Case{Format::kCsv, SavedForm::kCsv}, Case{Format::kJson, SavedForm::kJson}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const OutputOptions options{c.format, false, true};
    const std::vector<std::string> names{"Wood", "Colour"};
    EXPECT_EQ(Lines(Read(kitroll::RenderCensus(tables[0], attribs, options), c.form, names)), one);
    EXPECT_EQ(Lines(Read(kitroll::RenderPerFile(files, attribs, options), c.form, names)), both);
  }
  // Without names a TSV's columns are numbered.
  const OutputTable tsv =
      Read(kitroll::RenderCensus(tables[1], attribs, OutputOptions{}), SavedForm::kTsv, {"Wood"});
  EXPECT_EQ(Lines(tsv), (std::vector<std::string>{"Wood;Text 2;", "0 Box 1 - -", "0 Kit 1 - -",
                                                  "1 Peg 1 - -", "0 Lamp 1 brass -"}));
}

TEST(SavedCensus, TsvReadsTheModulesLineEndsAndTellsAnEmptyTextFromNone) {
  const std::vector<std::string> rows{"", "0 Box 2", "1 Peg 1", "0 Lamp 1"};
  for (const std::string& bytes :
       {std::string("Box\t2\r\n  Peg\t1\r\nLamp\t1\r\n"), std::string("Box\t2\n  Peg\t1\nLamp\t1")})
    EXPECT_EQ(Lines(Read(bytes, SavedForm::kTsv)), rows);
  EXPECT_EQ(Lines(Read("", SavedForm::kTsv, {"Wood"})), std::vector<std::string>{"Wood;"});
  EXPECT_EQ(Lines(Read("Box\t1\t\t \r\n", SavedForm::kTsv)),
            (std::vector<std::string>{"Text 1;Text 2;", "0 Box 1  -"}));
}

// kitroll's TSV is UTF-8; the module's export holds a name that fits Latin-1 as its bytes,
// one beyond it in UTF-8. Either way the names come out as the model has them.
TEST(SavedCensus, TsvIsReadAsUtf8WhereItIsElseAsTheHostsText) {
  const std::string lid = "\xD0\x9A\xD1\x80\xD1\x8B\xD1\x88\xD0\xBA\xD0\xB0";
  const std::vector<std::string> rows{"Text 1;",
                                      "0 B\xC3\xB6"
                                      "den 2 f\xC3\xBCr",
                                      "0 " + lid + " 1 -"};
  for (const std::string& bytes : {"B\xC3\xB6"
                                   "den\t2\tf\xC3\xBCr\n" +
                                       lid + "\t1\t \n",
                                   "B\xF6"
                                   "den\t2\tf\xFCr\r\n" +
                                       lid + "\t1\t \r\n",
                                   "B\xC3\xB6"
                                   "den\t2\tf\xC3\xBCr\r\n" +
                                       lid + "\t1\t \r\n"})
    EXPECT_EQ(Lines(Read(bytes, SavedForm::kTsv)), rows) << bytes;
}

TEST(SavedCensus, CsvTextsLoseTheGuardThatKeepsThemFromSpreadsheetFormulas) {
  const std::string csv =
      "Level,Name,Count,'=Wood\r\n"
      "0,'=HYPERLINK(x),1,'+1\r\n"
      "1,\"'-a, b\",2,'\r\n"
      "0,'@x,3,\"'\tx\"\r\n";
  EXPECT_EQ(
      Lines(Read(csv, SavedForm::kCsv)),
      (std::vector<std::string>{"=Wood;", "0 =HYPERLINK(x) 1 +1", "1 -a, b 2 '", "0 @x 3 \tx"}));
}

TEST(SavedCensus, FaultsAreNamedWithWhereTheyAre) {
  struct Case {
    SavedForm form;
    std::string bytes;
    std::string error;
  };
  // Ten files' censuses of one row each, together one more than a count holds.
  std::string tenFiles;
  for (int i = 0; i < 10; ++i)
    tenFiles += "f" + std::to_string(i) + ".obj\r\nBox\t" +
                (i == 9 ? "223372036854775808" : "1000000000000000000") + "\r\n\r\n";
  const std::string rowOf =
      "\"rows\": [{\"name\": \"Box\", \"texts\": [], \"rows\": [], \"count\": ";
  const std::vector<Case> cases{
      {SavedForm::kTsv, "Box\t2\t \r\nPeg\t1\r\n", "saved:2: 2 fields, where the first line has 3"},
      {SavedForm::kTsv, "Box\t9223372036854775808\r\n",
       "saved:1: count \"9223372036854775808\" is more than 9223372036854775807, the most that a "
       "count holds"},
      {SavedForm::kTsv, tenFiles,
       "saved:29: count 223372036854775808 takes the files' total of \"Box\" beyond "
       "9223372036854775807"},
      {SavedForm::kCsv, "Level,Name,Count\r\n0,Box,99999999999999999999\r\n",
       "saved: record 2: count \"99999999999999999999\" is more than 9223372036854775807"},
      {SavedForm::kJson, "{\"columns\": [], " + rowOf + "1e400}]}",
       "saved:1:80: number out of range"},
      {SavedForm::kJson, "{\"columns\": [], " + rowOf + "9223372036854775808}]}",
       "saved: rows[0].count: expected a count"},
      {SavedForm::kJson, "{\"version\": 3, \"columns\": [], \"rows\": []}",
       "saved: version: 3, where this kitroll reads version 2"},
      {SavedForm::kJson, "{\"version\": \"2\", \"columns\": [], \"rows\": []}",
       "saved: version: \"2\", where this kitroll reads version 2"},
      {SavedForm::kTsv, "Box\tmany\r\n", "saved:1: count \"many\" is no number"},
      {SavedForm::kTsv, "Box\t2\r\nwhat\r\n",
       "saved:2: expected a name and a count, tab-separated"},
      {SavedForm::kCsv, "Level,Name,Count\r\n0,\"Box,1\r\n",
       "saved: line 2: a quoted field is never closed"},
      {SavedForm::kCsv, "Level,Name,Count\r\n0,\"Box\"x,1\r\n",
       "saved: line 2: text after a quoted field"},
      {SavedForm::kCsv, "Name,Count\r\nBox,1\r\n", "saved: not a census of kitroll in CSV"},
      {SavedForm::kCsv, "Level,Name,Count\r\n0,Box\r\n",
       "saved: record 2: 2 fields, where its header has 3"},
      {SavedForm::kCsv, "Level,Name,Count\r\n-1,Box,1\r\n",
       "saved: record 2: level \"-1\" is no level"},
      {SavedForm::kJson, "{\"columns\": [], \"rows\": [}", "saved:1:26: syntax error"},
      {SavedForm::kJson, "{\"columns\": []}", "saved: not a census of kitroll in JSON"},
      {SavedForm::kJson, "{\"columns\": [1], \"rows\": []}",
       "saved: columns: expected an array of strings"},
      {SavedForm::kJson,
       "{\"columns\": [], \"rows\": [{\"name\": \"Box\", \"count\": 1, \"texts\": [], \"rows\": "
       "[{\"name\": \"Peg\", \"count\": -1, \"texts\": [], \"rows\": []}]}]}",
       "saved: rows[0].rows[0].count: expected a count"},
      {SavedForm::kJson,
       "{\"columns\": [\"Wood\"], \"rows\": [{\"name\": \"Box\", \"count\": 1, \"texts\": [], "
       "\"rows\": []}]}",
       "saved: rows[0].texts: expected one text or null per column"},
  };
  for (const Case& c : cases) {
    OutputTable table;
    std::string error;
    EXPECT_FALSE(kitroll::ReadSavedCensus(c.bytes, c.form, "saved", {}, table, error)) << c.bytes;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// What a text editor or a spreadsheet leaves in a census: a byte-order mark before it, blank
// lines between its rows. Neither ends the table or becomes part of a name.
TEST(SavedCensus, ByteOrderMarksAndBlankLinesAreNoPartOfTheTable) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<std::string> rows{"", "0 Box 2", "1 Peg 1", "0 Lamp 1"};
  struct Case {
    SavedForm form;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {SavedForm::kTsv, mark + "Box\t2\r\n  Peg\t1\r\nLamp\t1\r\n"},
      {SavedForm::kCsv, mark + "Level,Name,Count\r\n0,Box,2\r\n1,Peg,1\r\n0,Lamp,1\r\n"},
      {SavedForm::kCsv, "Level,Name,Count\r\n0,Box,2\r\n\r\n1,Peg,1\r\n\r\n\r\n0,Lamp,1\r\n\r\n"},
      {SavedForm::kJson,
       mark + "{\"columns\": [], \"rows\": [{\"name\": \"Box\", \"count\": 2, \"texts\": [], "
              "\"rows\": [{\"name\": \"Peg\", \"count\": 1, \"texts\": [], \"rows\": []}]}, "
              "{\"name\": \"Lamp\", \"count\": 1, \"texts\": [], \"rows\": []}]}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(Read(c.bytes, c.form)), rows) << c.bytes;
  // A per-file CSV's blank lines still part its files.
  const std::string perFile =
      "File,a.obj\r\nLevel,Name,Count\r\n0,Box,1\r\n\r\nAll files\r\n"
      "Level,Name,a.obj,Total\r\n0,Box,1,1\r\n\r\n0,Peg,1,1\r\n";
  EXPECT_EQ(Lines(Read(perFile, SavedForm::kCsv)),
            (std::vector<std::string>{"", "0 Box 1", "0 Peg 1"}));
}

TEST(SavedCensus, FormsComeFromTheNameAndAJsonCensusFromItsFirstMember) {
  EXPECT_EQ(kitroll::SavedFormOfName("a/census.TXT"), SavedForm::kTsv);
  EXPECT_EQ(kitroll::SavedFormOfName("census.tsv"), SavedForm::kTsv);
  EXPECT_EQ(kitroll::SavedFormOfName("census.csv"), SavedForm::kCsv);
  EXPECT_EQ(kitroll::SavedFormOfName("census.json"), std::nullopt);
  EXPECT_EQ(kitroll::SavedFormOfName("model.obj"), std::nullopt);
  EXPECT_TRUE(kitroll::IsJsonCensus("{\"version\": 2, \"columns\": []}"));
  EXPECT_TRUE(kitroll::IsJsonCensus("  {\"columns\": [], \"rows\": []}"));
  EXPECT_FALSE(kitroll::IsJsonCensus("{\"nodes\": [{\"name\": \"columns\"}]}"));
  EXPECT_FALSE(kitroll::IsJsonCensus("not json"));
}

}  // namespace
