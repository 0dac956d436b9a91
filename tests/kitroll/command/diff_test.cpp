// kitroll diff: two censuses compared row by row, matched by path, whether counted from
// models and scenes or read back from the census files that the module and kitroll save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "census_files.h"
#include "run_kitroll.h"

using kitroll_test::Join;
using kitroll_test::NodeText;
using kitroll_test::ObjModel;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using kitroll_test::WriteSketch;

namespace {

using Args = std::vector<std::string>;

// Two revisions of a workshop: a leg added to the chair, the lamp gone, a shelf new, the
// table's material changed, the stool and the seat moved.
class Revisions : public ::testing::Test {
 protected:
  // The stool and the seat only change places, so no row may come out for them; every other edit
  // gives one row of kChanges. Stool01 keeps its pine text on both sides, which shows that a moved
  // row still pairs with its texts intact.
  void SetUp() override {
    // Objects are counted under their name without the trailing digits: Leg01 and Leg02 inside
    // Chair01 become the row Chair/Leg with count 2. The number in each text picks the column that
    // columns names, so 1 is Material and 2 is Finish.
    before = WriteSketch(dir, "before.json", "Chair01[Leg01 Leg02 Seat01] Table01 Lamp01 Stool01",
                         {{"Table01", 1, "oak"}, {"Stool01", 1, "pine"}, {"Table01", 2, "waxed"}});
    after =
        WriteSketch(dir, "after.json", "Stool01 Table01 Chair01[Seat01 Leg01 Leg02 Leg03] Shelf01",
                    {{"Table01", 1, "birch"},
                     {"Stool01", 1, "pine"},
                     {"Table01", 2, "waxed"},
                     {"Shelf01", 2, "lacquer"}});
  }

  TempFolder dir;
  std::string before, after;
  // Goes to census as well as to diff. The order matters, since the first name belongs to text 1
  // and the second to text 2.
  const Args columns{"--columns", "Material,Finish"};
};

// Fields are status, path, old count, new count and signed difference, then column, old text and
// new text for each text that differs. Table is listed with difference 0 because its Material
// alone changed; its Finish, waxed on both sides, is left out. A text that one side lacks is a
// single space here, an empty field in CSV and null in JSON.
const std::string kChanges =
    "changed\tChair/Leg\t2\t3\t+1\n"
    "changed\tTable\t1\t1\t0\tMaterial\toak\tbirch\n"
    "removed\tLamp\t1\t0\t-1\n"
    "added\tShelf\t0\t1\t+1\tFinish\t \tlacquer\n";

}  // namespace

TEST_F(Revisions, ListsWhatChangedByPathInEachFormat) {
  // Exit code 1 means that differences were found, not that the run failed, so stderr has to stay
  // empty.
  const RunResult tsv = RunKitroll(Join({"diff", before, after}, columns));
  EXPECT_EQ(tsv.exitCode, 1) << tsv.err;
  EXPECT_EQ(tsv.err, "");
  EXPECT_EQ(tsv.out, kChanges);

  // With --all the unchanged rows come too, in the order of the old census: Stool stays near the
  // end although the new scene begins with it, and the removed Lamp keeps its place after Table.
  // CSV has a header and ends its records with CRLF, unlike the TSV above.
  const RunResult all =
      RunKitroll(Join({"diff", before, after, "--all", "--format", "csv"}, columns));
  EXPECT_EQ(all.exitCode, 1);
  EXPECT_EQ(all.out,
            "Status,Path,Old,New,Difference,Column,Old text,New text\r\n"
            "same,Chair,1,1,0\r\n"
            "changed,Chair/Leg,2,3,+1\r\n"
            "same,Chair/Seat,1,1,0\r\n"
            "changed,Table,1,1,0,Material,oak,birch\r\n"
            "removed,Lamp,1,0,-1\r\n"
            "same,Stool,1,1,0\r\n"
            "added,Shelf,0,1,+1,Finish,,lacquer\r\n");

  const RunResult json = RunKitroll(Join({"diff", before, after, "--format", "json"}, columns));
  EXPECT_EQ(json.exitCode, 1);
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document.at("columns"), nlohmann::json::parse(R"({"shared": ["Material", "Finish"],
      "onlyOld": [], "onlyNew": []})"));
  // Stops the test on a wrong size, because indexing a const JSON array past its end is undefined
  // and rows 0 and 3 are read below.
  ASSERT_EQ(document.at("rows").size(), 4u);
  // JSON keeps the path as an array of names and the difference as a plain number, 1 instead of
  // the +1 of the text formats.
  EXPECT_EQ(document.at("rows")[0], nlohmann::json::parse(R"({"status": "changed",
      "path": ["Chair", "Leg"], "oldCount": 2, "newCount": 3, "difference": 1, "texts": []})"));
  EXPECT_EQ(document.at("rows")[3].at("texts"),
            nlohmann::json::parse(R"([{"column": "Finish", "old": null, "new": "lacquer"}])"));

  // The same census, however its rows are ordered, is no change.
  const RunResult same = RunKitroll(Join({"diff", after, after}, columns));
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.out, "");
}

// Saved in any form, a census compares as the census it holds; a TSV's columns are named by
// the attributes, since it has no header.
TEST_F(Revisions, SavedCensusesCompareAsTheCensusesTheyHold) {
  // Each entry pairs by index with the file name in names, so the two arrays must keep the same
  // length and order. The empty entry is the default TSV form.
  const Args forms[] = {{},
                        {"--format", "csv"},
                        {"--format", "json"},
                        {"--per-file"},
                        {"--per-file", "--format", "csv"},
                        {"--per-file", "--format", "json"}};
  const char* names[] = {"census.txt", "census.csv", "census.json",
                         "files.tsv",  "files.csv",  "files.json"};
  // Index 0 holds the files saved from before and index 1 those from after, in the order of forms.
  std::vector<std::string> saved[2];
  for (int side = 0; side < 2; ++side) {
    for (std::size_t f = 0; f < std::size(forms); ++f) {
      const std::string path = dir.Path() + "/" + (side ? "after-" : "before-") + names[f];
      // The inner joins put the form's options and the output path after the scene and the
      // columns. The columns must be given when saving, or the texts that diff is to compare would
      // not be in the file.
      const RunResult r = RunKitroll(
          Join(Join({"census", side ? after : before}, columns), Join(forms[f], {"-o", path})));
      EXPECT_EQ(r.exitCode, 0) << r.err;
      saved[side].push_back(path);
    }
  }
  // Six old files against six new ones make 36 pairs, so every mix of forms has to give the same
  // bytes as the diff of the two scenes.
  for (const std::string& old : saved[0]) {
    for (const std::string& now : saved[1]) {
      const RunResult r = RunKitroll(Join({"diff", old, now}, columns));
      EXPECT_EQ(r.exitCode, 1) << old << " " << now << ": " << r.err;
      EXPECT_EQ(r.out, kChanges) << old << " " << now;
    }
    // Against the scene it was made of: the same.
    const RunResult r = RunKitroll(Join({"diff", old, before}, columns));
    EXPECT_EQ(r.exitCode, 0) << old << ": " << r.out << r.err;
  }
  // A census of two files on their own compares as the combined table of CSV and JSON: the
  // rows of both files together, counts added up.
  const std::string twoFiles = dir.Path() + "/two.txt", combined = dir.Path() + "/two.json";
  // The exit codes of these two saves are not checked here; a file that could not be saved would
  // make the diff below end with a code other than 0.
  RunKitroll(Join({"census", before, after, "--per-file", "-o", twoFiles}, columns));
  RunKitroll(
      Join({"census", before, after, "--per-file", "--format", "json", "-o", combined}, columns));
  const RunResult perFileTsv = RunKitroll(Join({"diff", twoFiles, combined, "--all"}, columns));
  EXPECT_EQ(perFileTsv.exitCode, 0) << perFileTsv.err;
  // The chair has 2 legs in before and 3 in after, so the added-up row reads 5 on both sides. It
  // is listed only because --all is given.
  EXPECT_NE(perFileTsv.out.find("same\tChair/Leg\t5\t5\t0\n"), std::string::npos) << perFileTsv.out;
}

// Bolt occurs at the root, under Rack and under Rack/Frame. Both scenes hold 4 bolts in all, so
// matching by name alone would find nothing: by path, Rack/Bolt goes from 1 to 2, Rack/Frame/Bolt
// from 2 to 1, and the root Bolt stays at 1 though it moved to the front.
TEST(KitrollDiff, NestedRowsOfOneNameAreMatchedByTheirPath) {
  TempFolder dir;
  const std::string a =
      WriteSketch(dir, "a.json", "Rack01[Bolt01 Frame01[Bolt02 Bolt03]] Bolt04 Nut01");
  const std::string b =
      WriteSketch(dir, "b.json", "Bolt05 Rack01[Bolt01 Bolt06 Frame01[Bolt02]] Nut01 Nut02");
  const RunResult r = RunKitroll({"diff", a, b});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out,
            "changed\tRack/Bolt\t1\t2\t+1\n"
            "changed\tRack/Frame/Bolt\t2\t1\t-1\n"
            "changed\tNut\t1\t2\t+1\n");
}

TEST(KitrollDiff, ColumnsThatOneSideLacksAreNamedAndTheSharedOnesCompared) {
  TempFolder dir;
  // Only Box01 has texts. Box01 and Box02 still share one row of count 2, which is what brings the
  // notes about first objects below.
  const std::vector<NodeText> texts{
      {"Box01", 1, "oak"}, {"Box01", 2, "matt"}, {"Box01", 3, "Holz"}};
  const std::string scene = WriteSketch(dir, "scene.json", "Box01 Box02", texts);
  const std::string old = dir.Path() + "/old.json", now = dir.Path() + "/new.csv",
                    bare = dir.Path() + "/bare.txt";
  // The two files share Material alone; Finish is only in the old one and Supplier only in the new
  // one.
  RunKitroll({"census", scene, "--columns", "Material,Finish", "--format", "json", "-o", old});
  RunKitroll({"census", scene, "--columns", "Material,Supplier", "--format", "csv", "-o", now});
  RunKitroll({"census", scene, "--columns", "Material,Finish", "-o", bare});

  // Neither saved census tells the texts of the Box row's second object, which has none.
  auto firstOnly = [](const std::string& path) {
    // The whole line for one file, newline included, since stderr is compared exactly and each
    // file gets its own note.
    return "kitroll: " + path +
           ": a row shows only its first object's texts: its other objects are not compared "
           "(--split compares every object)\n";
  };
  // The one row is the same in the shared column, so it takes --all to list it. The exit code is
  // still 1, because the sets of columns differ.
  const RunResult r = RunKitroll({"diff", old, now, "--all", "--format", "json"});
  EXPECT_EQ(r.exitCode, 1);
  // The order is fixed: columns only in the old file, columns only in the new one, then the
  // first-object notes, old before new.
  EXPECT_EQ(r.err, "kitroll: columns only in " + old + ": Finish\nkitroll: columns only in " + now +
                       ": Supplier\n" + firstOnly(old) + firstOnly(now));
  const nlohmann::json document = nlohmann::json::parse(r.out);
  EXPECT_EQ(document.at("columns"), nlohmann::json::parse(R"({"shared": ["Material"],
      "onlyOld": ["Finish"], "onlyNew": ["Supplier"]})"));
  EXPECT_EQ(document.at("rows")[0].at("status"), "same");

  // A TSV census has no names for its columns but those that the attributes give.
  const RunResult unnamed = RunKitroll({"diff", bare, old});
  // Unnamed, the TSV's columns are called Text 1 and Text 2. They match neither Material nor
  // Finish, so the censuses count as different although they come from one scene.
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_NE(unnamed.err.find("columns only in " + bare + ": Text 1, Text 2"), std::string::npos)
      << unnamed.err;
  EXPECT_NE(unnamed.err.find("--attributes or --columns name its columns"), std::string::npos);
  const RunResult named = RunKitroll({"diff", bare, old, "--columns", "Material,Finish"});
  // Once named, the columns match and the result is 0. The notes on stderr do not change the exit
  // code.
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.err, firstOnly(bare) + firstOnly(old));
}

TEST(KitrollDiff, ExitCodesTellSameDifferentBadArgumentsAndUnreadableInputs) {
  TempFolder dir;
  // Counts as two rows, Box with 2 and Crate with 1. The model fewer below has one Box less, so
  // Box is the only row that can differ.
  const std::string model = dir.Write("boxes.obj", ObjModel({"Box01", "Box02", "Crate01"}));
  const std::string saved = dir.Path() + "/boxes.txt";
  // An assertion and not an expectation, because the cases below read this file as an input.
  ASSERT_EQ(RunKitroll({"census", model, "-o", saved}).exitCode, 0);
  const std::string fewer = dir.Write("fewer.obj", ObjModel({"Box01", "Crate01"}));
  // A readable model beside the broken one: a single file that cannot be imported makes diff
  // refuse the whole folder with code 4.
  dir.Write("folder/a.obj", ObjModel({"Box01"}));
  // A 3DS file by its first bytes, broken after them: a reader takes it up and fails.
  dir.Write("folder/broken.3ds", std::string("MM\xff\xff\xff\x7f", 6));
  // The header is record 1, so the count that is no number stands in record 2, as the expected
  // message says.
  const std::string badCsv = dir.Write("bad.csv", "Level,Name,Count\r\n0,Box,two\r\n");
  // The rows array is closed by a brace, which is a syntax error on the first line; hence the
  // ":1:" after the path.
  const std::string badJson =
      dir.Write("bad.json", "{\"version\": 2, \"columns\": [], \"rows\": [}");
  const std::string badTsv = dir.Write("bad.txt", "Box\t2\r\nCrate\r\n");
  const std::string missing = dir.Path() + "/missing.txt";

  struct Case {
    Args args;
    int exitCode;
    std::string err;  // what stderr holds
  };
  // Codes: 0 for the same, 1 for different, 2 for bad arguments and 4 for an input that cannot be
  // read. An output path that is also an input counts as a bad argument. Bad files stand on the
  // old side in some cases and on the new side in others.
  const std::vector<Case> cases{
      {{saved, model}, 0, ""},
      {{model, fewer}, 1, ""},
      {{model}, 2, "NEW is required"},
      {{model, fewer, "--per-file"}, 2, "--per-file"},
      {{model, fewer, "--format", "xml"}, 2, "--format"},
      {{saved, model, "-o", saved}, 2, saved + ": is one of the inputs"},
      {{missing, model}, 4, "kitroll: " + missing + ": "},
      {{model, badCsv}, 4, "kitroll: " + badCsv + ": record 2: count \"two\" is no number"},
      {{badJson, model}, 4, "kitroll: " + badJson + ":1:"},
      {{saved, badTsv}, 4, "kitroll: " + badTsv + ":2: expected a name and a count"},
      {{saved, dir.Path() + "/folder"}, 4, "broken.3ds: cannot be imported"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(Join({"diff"}, c.args));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.err;
    // Looks for a part of the message only; for the broken JSON that is the file and the line,
    // without the parser's own words.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Code 1 is the only one that comes with rows. Equal inputs list nothing without --all, and a
    // refused run must not print a partial result.
    if (c.exitCode != 1) {
      EXPECT_EQ(r.out, "") << c.args[0];
    }
  }
  const std::string out = dir.Path() + "/changes.tsv";
  const RunResult written = RunKitroll({"diff", model, fewer, "-o", out});
  // Writing to a file leaves the exit code as it is, and nothing goes to stdout as well.
  EXPECT_EQ(written.exitCode, 1);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadBytes(out), "changed\tBox\t2\t1\t-1\n");
}

// A census counted otherwise, of another version, or an input that is no file is refused at
// once, named with why; an attribute file as large as no attribute file is, too.
TEST(KitrollDiff, CensusesMadeOtherwiseAndFilesThatAreNoFilesAreRefused) {
  TempFolder dir;
  const std::string model = dir.Write("boxes.obj", ObjModel({"Box01", "Box02"}));
  // Two censuses of the same model that differ only in --no-explode, so a refusal can come from
  // nothing but that option.
  const std::string plain = dir.Path() + "/plain.json", unexploded = dir.Path() + "/ne.json";
  ASSERT_EQ(RunKitroll({"census", model, "--format", "json", "-o", plain}).exitCode, 0);
  ASSERT_EQ(
      RunKitroll({"census", model, "--no-explode", "--format", "json", "-o", unexploded}).exitCode,
      0);
  std::string newer = ReadBytes(plain);
  // The replaced text is 12 characters long, and its spacing must match what census writes: if it
  // is not found, replace throws std::out_of_range.
  newer.replace(newer.find("\"version\": 2"), 12, "\"version\": 3");
  const std::string v3 = dir.Write("v3.json", newer);
  const std::string fifo = dir.Path() + "/fifo.txt";
  // Nobody ever writes to this FIFO, so a plain open for reading would block and hang the test.
  // The refusal therefore has to come from the kind of file, before it is opened that way.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 8 << 20 is 8388608 bytes, and one more puts the file just over the limit of 8 MB.
  const std::string huge = dir.Write("huge.txt", std::string((8 << 20) + 1, ' '));
  const std::string gltf = std::string(KIT_SAMPLES_DIR) + "/bookcase.gltf";
  // Sizes in millimetres and in inches, then in millimetres from files taken in centimetres.
  const std::string mm = dir.Path() + "/mm.json", in = dir.Path() + "/in.json",
                    cm = dir.Path() + "/cm.json", inches = dir.Path() + "/inches.json";
  // Each run adds one difference to the default of millimetres for both options. The Length column
  // brings sizes into the census, which is what makes the units matter.
  for (const Args& units :
       {Args{"-o", mm}, Args{"--units", "in", "-o", in}, Args{"--file-units", "cm", "-o", cm}})
    ASSERT_EQ(RunKitroll(Join({"census", model, "--columns", "Length", "--format", "json"}, units))
                  .exitCode,
              0);
  ASSERT_EQ(
      RunKitroll({"census", model, "--units", "in", "--format", "json", "-o", inches}).exitCode, 0);
  struct Case {
    Args args;
    std::string err;
  };
  // The message names the new input first and says how it was made, then the old one. A model
  // given to diff is counted with diff's own options, so the plain model counts as made without
  // --no-explode and the sample as made with --units cm.
  const std::vector<Case> cases{
      {{"diff", plain, unexploded},
       unexploded + ": cannot be compared with " + plain + ": made with --no-explode, " + plain +
           " without"},
      {{"diff", unexploded, model},
       model + ": cannot be compared with " + unexploded + ": made without --no-explode, " +
           unexploded + " with"},
      {{"diff", v3, plain}, v3 + ": version: 3, where this kitroll reads version 2"},
      {{"diff", mm, in},
       in + ": cannot be compared with " + mm + ": made with --units in, " + mm +
           " with --units mm"},
      {{"diff", cm, mm},
       mm + ": cannot be compared with " + cm + ": made with --file-units mm, " + cm +
           " with --file-units cm"},
      {{"diff", in, gltf, "--columns", "Length", "--units", "cm"},
       gltf + ": cannot be compared with " + in + ": made with --units cm, " + in +
           " with --units in"},
      {{"diff", plain, fifo}, fifo + ": is a FIFO, not a file"},
      {{"diff", plain, model, "--attributes", fifo}, fifo + ": is a FIFO, not a file"},
      {{"census", model, "--attributes", fifo}, fifo + ": is a FIFO, not a file"},
      {{"census", model, "--attributes", "/dev/zero"},
       "/dev/zero: is a character device, not a file"},
      {{"census", model, "--attributes", huge}, huge + ": larger than 8 MB, too large to read"},
      {{"merge", plain, fifo}, fifo + ": is a FIFO, not a file"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(c.args);
    EXPECT_EQ(r.exitCode, 4) << c.err;
    // The whole of stderr is compared, so a refusal is exactly one line, for census and merge as
    // for diff.
    EXPECT_EQ(r.err, "kitroll: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  // Made alike, with other columns: compared.
  const RunResult columns = RunKitroll({"diff", plain, model, "--columns", "Material"});
  // Only the model's side has a Material column. That is a difference, code 1, and not a refusal,
  // which would be 4.
  EXPECT_EQ(columns.exitCode, 1) << columns.err;
  // Without sizes, a census is the same in any unit.
  const RunResult noSizes = RunKitroll({"diff", plain, inches});
  EXPECT_EQ(noSizes.exitCode, 0) << noSizes.err;
}

// The issue's revisions of a bookcase, counted from scene files: rows pair by what they hold,
// a row's every object is compared, and a part renamed with its size kept is renamed.
TEST(KitrollDiff, RowsPairByTheirContentAndEveryObjectIsCompared) {
  TempFolder dir;
  // Shelves of 764 mm and one of 760 mm; texts by column: 1 Material, 2 Length.
  auto shelves = [](const std::vector<std::pair<std::string, std::string>>& lengths,
                    const std::string& material = "oak") {
    std::vector<NodeText> texts;
    for (const auto& [node, length] : lengths) {
      // Only Shelf03 takes the given material: with pine the three shelves are oak, oak and pine.
      texts.push_back({node, 1, node == "Shelf03" && material != "oak" ? material : "oak"});
      texts.push_back({node, 2, length});
    }
    return texts;
  };
  const std::vector<std::pair<std::string, std::string>> three{
      {"Shelf01", "764"}, {"Shelf02", "764"}, {"Shelf03", "760"}};
  std::vector<std::pair<std::string, std::string>> four = three;
  // Last in this list but first in the sketch below. The sketch sets the order of the objects, and
  // the list only says which texts each node has.
  four.push_back({"Shelf04", "760"});
  const std::string before =
      WriteSketch(dir, "before.json", "Case01[Shelf01 Shelf02 Shelf03]", shelves(three));
  // A 760 mm shelf added before the others.
  const std::string added =
      WriteSketch(dir, "added.json", "Case01[Shelf04 Shelf01 Shelf02 Shelf03]", shelves(four));
  // The first shelf is now the one of 760 mm, so the text that the row shows changes from 764 to
  // 760 while the shelves as a whole stay the same.
  const std::string reordered =
      WriteSketch(dir, "reordered.json", "Case01[Shelf03 Shelf01 Shelf02]", shelves(three));
  // The third shelf, which the row does not show, of pine.
  const std::string pine =
      WriteSketch(dir, "pine.json", "Case01[Shelf01 Shelf02 Shelf03]", shelves(three, "pine"));
  const std::vector<NodeText> top{
      {"Top01", 1, "oak"}, {"Top01", 2, "800"}, {"Top01", 3, "300"}, {"Top01", 4, "18"}};
  std::vector<NodeText> lid = top;
  // Only the node name changes; material and all three sizes stay, so Top and Lid differ in
  // nothing but their name.
  for (NodeText& text : lid) text.node = "Lid01";
  const std::string topped = WriteSketch(dir, "top.json", "Case01[Top01]", top);
  const std::string lidded = WriteSketch(dir, "lid.json", "Case01[Lid01]", lid);
  // These columns leave out Width and Thickness, so the same pair of scenes is a rename with sized
  // and a removal plus an addition with columns.
  const Args columns{"--columns", "Material,Length"};
  const Args sized{"--columns", "Material,Length,Width,Thickness"};

  struct Case {
    const char* what;
    Args args;
    int exitCode;
    std::string out;
  };
  // With --split, the shelves of before make one row of two at 764 and one of one at 760; the
  // added shelf takes the second from 1 to 2. Without it, the single row goes from 3 to 4 and no
  // Length is reported, although its first shelf is now another. A renamed row stands under its
  // new path, with "row name" in place of a column.
  const std::vector<Case> cases{
      {"added, --split", Join({"diff", before, added, "--split"}, columns), 1,
       "changed\tCase/Shelf\t1\t2\t+1\n"},
      {"added", Join({"diff", before, added}, columns), 1, "changed\tCase/Shelf\t3\t4\t+1\n"},
      {"reordered, --split", Join({"diff", before, reordered, "--split"}, columns), 0, ""},
      {"reordered", Join({"diff", before, reordered}, columns), 0, ""},
      {"a material on the third", Join({"diff", before, pine}, columns), 1,
       "changed\tCase/Shelf\t3\t3\t0\tMaterial\toak\tpine\n"},
      {"renamed", Join({"diff", topped, lidded}, sized), 1,
       "renamed\tCase/Lid\t1\t1\t0\trow name\tTop\tLid\n"},
      {"renamed, CSV", Join({"diff", topped, lidded, "--format", "csv"}, sized), 1,
       "Status,Path,Old,New,Difference,Column,Old text,New text\r\n"
       "renamed,Case/Lid,1,1,0,row name,Top,Lid\r\n"},
      // Without the whole size a part is not told by its geometry.
      {"no whole size", Join({"diff", topped, lidded}, columns), 1,
       "removed\tCase/Top\t1\t0\t-1\tMaterial\toak\t \tLength\t800\t \n"
       "added\tCase/Lid\t0\t1\t+1\tMaterial\t \toak\tLength\t \t800\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
    // Scenes give the texts of every object, so the first-object note that saved censuses bring
    // must not appear, even where the shelves of a row differ.
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
  }
  const RunResult json = RunKitroll(Join({"diff", topped, lidded, "--format", "json"}, sized));
  // In JSON the rename is told by oldPath beside path, and texts stays empty because no column's
  // text changed.
  EXPECT_EQ(nlohmann::json::parse(json.out).at("rows")[0], nlohmann::json::parse(R"({
      "status": "renamed", "path": ["Case", "Lid"], "oldPath": ["Case", "Top"],
      "oldCount": 1, "newCount": 1, "difference": 0, "texts": []})"));
}
