// The diff of two censuses' rows: matched by name and texts under a matched parent, renamed
// where their geometry tells them, objects compared where known, columns matched by name, and
// what counts as a difference.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compare/census_diff.h"
#include "output/diff_output.h"

namespace {

using kitroll::CensusDiff;
using kitroll::DiffStatus;
using kitroll::OutputRow;
using kitroll::OutputTable;

// Builds a row with a single count. The pointer stays null, so the diffs here have to work from
// level, name, count and texts. An absent text ({}) and an empty one ("") are different values,
// and the tests rely on that.
OutputRow Row(int level, const std::string& name, std::int64_t count,
              std::vector<std::optional<std::string>> texts = {}) {
  return OutputRow{level, name, nullptr, {count}, std::move(texts)};
}

// Writes each diff row as one line, such as "changed Kit Peg Pin 1>3": status, path from the
// outermost name, count before and after, then the changed texts. An absent text shows as "-" and
// an empty one as nothing, so "Width:>-" means empty before and absent after.
std::vector<std::string> Lines(const CensusDiff& diff) {
  std::vector<std::string> lines;
  for (const kitroll::DiffRow& row : diff.rows) {
    std::string line = kitroll::StatusName(row.status);
    for (const std::string& name : row.path) line += " " + name;
    // Just the last name of the old path is shown, as in "renamed Lid (was Top) 1>1".
    if (!row.oldPath.empty()) line += " (was " + row.oldPath.back() + ")";
    line += " " + std::to_string(row.before) + ">" + std::to_string(row.after);
    for (const kitroll::TextChange& t : row.texts)
      line += " " + t.column + ":" + t.before.value_or("-") + ">" + t.after.value_or("-");
    lines.push_back(line);
  }
  return lines;
}

// Levels make the tree: a row belongs to the nearest row above it that is one level up. Inside Kit
// the Pegs pair first with first (2>2) and second with second (1>1, its Pin going 1>3), and the
// third has no partner, so it is added. The Peg of level 0 pairs with its like and not with those
// in Kit. The lines keep the order of the old census, although the new one has Peg ahead of Kit,
// and an added row follows its matched siblings.
TEST(CensusDiff, RowsOfOneNameUnderOneParentMatchInTurn) {
  // A group holding a member and a nested group of one name, the second with rows of its own.
  const OutputTable before{
      {},
      {Row(0, "Kit", 1), Row(1, "Peg", 2), Row(1, "Peg", 1), Row(2, "Pin", 1), Row(0, "Peg", 4)}};
  const OutputTable after{{},
                          {Row(0, "Peg", 4), Row(0, "Kit", 1), Row(1, "Peg", 2), Row(1, "Peg", 1),
                           Row(2, "Pin", 3), Row(1, "Peg", 1)}};
  const CensusDiff diff = kitroll::DiffCensuses(before, after);
  EXPECT_EQ(Lines(diff), (std::vector<std::string>{"same Kit 1>1", "same Kit Peg 2>2",
                                                   "same Kit Peg 1>1", "changed Kit Peg Pin 1>3",
                                                   "added Kit Peg 0>1", "same Peg 4>4"}));
  EXPECT_TRUE(diff.Differs());
}

using kitroll::ObjectTexts;
using kitroll::TableObjects;

// One row's objects: each set of texts and how many objects have it.
std::vector<ObjectTexts> Objects(std::vector<ObjectTexts> objects) {
  // Hands the list back unchanged; the call is there to give the nested braces in the cases below
  // a definite type.
  return objects;
}

// The cases of a bookcase's shelves, 764 and 760 mm, as a workshop revises them: rows pair by
// what they hold, not by their place, and a row's objects where both sides tell them.
TEST(CensusDiff, RowsPairByTheirTextsAndObjectsNotByTheirPlace) {
  const std::vector<std::string> columns{"Material", "Length"};
  // The cases of renamed parts use these columns, since a part under a new name is recognised by
  // its material and all three dimensions.
  const std::vector<std::string> sized{"Material", "Length", "Width", "Thickness"};
  // The objects stand in the order of the table's rows, one entry for each row, and their counts
  // add up to the row's count: 2 of 764 and 1 of 760 for a Shelf of 3. Where they are left out,
  // the rows' own texts are all there is to compare.
  struct Case {
    const char* what;
    OutputTable before, after;
    std::optional<TableObjects> oldObjects, newObjects;
    std::vector<std::string> lines;
  };
  // Without --split the Shelf row shows 764 before and 760 after, but the objects go from two 764
  // and one 760 to two of each, so the diff gives 3>4 and no change of length. With --split, the
  // new pine 760 differs from the old oak 760 in one text and from the old oak 764 in two, so it
  // pairs with the 760 row and the 764 row is removed. A rename needs exactly one candidate on
  // each side: with Top and Shelf of one size both gone, Lid is reported as added.
  const std::vector<Case> cases{
      {"a 760 shelf added before the others, --split: the 760 row gains one",
       {columns,
        {Row(0, "Case", 1, {{}, {}}), Row(1, "Shelf", 2, {"oak", "764"}),
         Row(1, "Shelf", 1, {"oak", "760"})}},
       {columns,
        {Row(0, "Case", 1, {{}, {}}), Row(1, "Shelf", 2, {"oak", "760"}),
         Row(1, "Shelf", 2, {"oak", "764"})}},
       {},
       {},
       {"same Case 1>1", "same Case Shelf 2>2", "changed Case Shelf 1>2"}},
      {"the same without --split: one shelf more, none of another length",
       {columns, {Row(0, "Case", 1, {{}, {}}), Row(1, "Shelf", 3, {"oak", "764"})}},
       {columns, {Row(0, "Case", 1, {{}, {}}), Row(1, "Shelf", 4, {"oak", "760"})}},
       TableObjects{{{{{}, {}}, 1}}, Objects({{{"oak", "764"}, 2}, {{"oak", "760"}, 1}})},
       TableObjects{{{{{}, {}}, 1}}, Objects({{{"oak", "760"}, 2}, {{"oak", "764"}, 2}})},
       {"same Case 1>1", "changed Case Shelf 3>4"}},
      {"the same parts in another order, --split: no change",
       {columns, {Row(0, "Shelf", 2, {"oak", "764"}), Row(0, "Shelf", 1, {"pine", "764"})}},
       {columns, {Row(0, "Shelf", 1, {"pine", "764"}), Row(0, "Shelf", 2, {"oak", "764"})}},
       {},
       {},
       {"same Shelf 2>2", "same Shelf 1>1"}},
      {"a material changed on the row's third object, which the row does not show",
       {columns, {Row(0, "Shelf", 3, {"oak", "764"})}},
       {columns, {Row(0, "Shelf", 3, {"oak", "764"})}},
       TableObjects{Objects({{{"oak", "764"}, 3}})},
       TableObjects{Objects({{{"oak", "764"}, 2}, {{"pine", "764"}, 1}})},
       {"changed Shelf 3>3 Material:oak>pine"}},
      {"the first object moved on: what the row shows changed, no object did",
       {columns, {Row(0, "Shelf", 3, {"oak", "764"})}},
       {columns, {Row(0, "Shelf", 3, {"oak", "760"})}},
       TableObjects{Objects({{{"oak", "764"}, 2}, {{"oak", "760"}, 1}})},
       TableObjects{Objects({{{"oak", "760"}, 1}, {{"oak", "764"}, 2}})},
       {"same Shelf 3>3"}},
      {"--split, a row left over pairs with the nearest, not the first",
       {columns, {Row(0, "Shelf", 2, {"oak", "764"}), Row(0, "Shelf", 1, {"oak", "760"})}},
       {columns, {Row(0, "Shelf", 1, {"pine", "760"})}},
       {},
       {},
       {"removed Shelf 2>0 Material:oak>- Length:764>-", "changed Shelf 1>1 Material:oak>pine"}},
      {"a part renamed, its size and material kept",
       {sized,
        {Row(0, "Top", 1, {"oak", "800", "300", "18"}),
         Row(0, "Side", 2, {"oak", "1800", "300", "18"})}},
       {sized,
        {Row(0, "Side", 2, {"oak", "1800", "300", "18"}),
         Row(0, "Lid", 1, {"oak", "800", "300", "18"})}},
       {},
       {},
       {"renamed Lid (was Top) 1>1", "same Side 2>2"}},
      {"two parts of one size gone, one come: which was renamed is not known",
       {sized,
        {Row(0, "Top", 1, {"oak", "800", "300", "18"}),
         Row(0, "Shelf", 1, {"oak", "800", "300", "18"})}},
       {sized, {Row(0, "Lid", 1, {"oak", "800", "300", "18"})}},
       {},
       {},
       {"removed Top 1>0 Material:oak>- Length:800>- Width:300>- Thickness:18>-",
        "removed Shelf 1>0 Material:oak>- Length:800>- Width:300>- Thickness:18>-",
        "added Lid 0>1 Material:->oak Length:->800 Width:->300 Thickness:->18"}},
      {"a size that is empty tells no part",
       {sized, {Row(0, "Top", 1, {"oak", "800", "", "18"})}},
       {sized, {Row(0, "Lid", 1, {"oak", "800", "", "18"})}},
       {},
       {},
       {"removed Top 1>0 Material:oak>- Length:800>- Width:>- Thickness:18>-",
        "added Lid 0>1 Material:->oak Length:->800 Width:-> Thickness:->18"}},
  };
  for (const Case& c : cases) {
    // Null tells DiffCensuses that the objects of that side are not known. Otherwise the pointer
    // is to the value inside the case's optional, which lives as long as the list of cases.
    const CensusDiff diff =
        kitroll::DiffCensuses(c.before, c.after, c.oldObjects ? &*c.oldObjects : nullptr,
                              c.newObjects ? &*c.newObjects : nullptr);
    EXPECT_EQ(Lines(diff), c.lines) << c.what;
  }
}

// The first Wood pairs with the first and the second with the second, though they stand at places
// 0 and 2 before and 1 and 2 after. For Box that compares oak with oak and ash with elm; pairing
// by place would set Wood against Supplier. Finish and Supplier are listed as columns of one side,
// and their texts appear in no changed row.
TEST(CensusDiff, ColumnsMatchByNameInTurnAndOnlyTheSharedOnesAreCompared) {
  const OutputTable before{
      {"Wood", "Finish", "Wood"},
      {Row(0, "Box", 1, {"oak", "matt", "ash"}), Row(0, "Lid", 1, {"", {}, {}})}};
  const OutputTable after{
      {"Supplier", "Wood", "Wood"},
      {Row(0, "Box", 1, {"Holz AG", "oak", "elm"}), Row(0, "Lid", 1, {{}, {}, {}})}};
  const CensusDiff diff = kitroll::DiffCensuses(before, after);
  // One entry for each matched pair, so a name that both sides have twice is listed twice.
  EXPECT_EQ(diff.shared, (std::vector<std::string>{"Wood", "Wood"}));
  EXPECT_EQ(diff.onlyBefore, std::vector<std::string>{"Finish"});
  EXPECT_EQ(diff.onlyAfter, std::vector<std::string>{"Supplier"});
  // An empty text is a text: it differs from none.
  EXPECT_EQ(Lines(diff),
            (std::vector<std::string>{"changed Box 1>1 Wood:ash>elm", "changed Lid 1>1 Wood:>-"}));

  // The same rows under other columns still differ, since the censuses do, whichever side
  // has the column.
  const OutputTable renamed{{"Colour"}, {Row(0, "Box", 1, {"red"})}};
  const OutputTable plain{{}, {Row(0, "Box", 1)}};
  EXPECT_TRUE(kitroll::DiffCensuses(renamed, plain).Differs());
  EXPECT_TRUE(kitroll::DiffCensuses(plain, renamed).Differs());
  // The control for the two checks above: a table with no columns does not differ from itself.
  EXPECT_FALSE(kitroll::DiffCensuses(plain, plain).Differs());
}

// A name or text that holds a line end, a tab or a terminal's escape cannot forge a line or a
// field of the TSV, nor reach the terminal: its control characters are '?', as the census's.
TEST(CensusDiff, TsvShowsControlCharactersAsTheCensusDoes) {
  // Printed as it is, this text would end the line and begin another that reads as an added row,
  // Ghost 0 to 5. With the line end and the tabs turned into '?', it stays one field.
  const OutputTable before{{"No\tte"}, {Row(0, "Box", 1, {"x\nadded\tGhost\t0\t5\t+5"})}};
  // The second name holds terminal sequences that set the window title and clear the screen. The
  // two escapes and the bell each become one '?', and the printable characters between them stay.
  // The row has no text, so its line ends after the difference.
  const OutputTable after{{"No\tte"},
                          {Row(0, "Box", 1, {"y"}), Row(0, "\x1b]0;x\x07\x1b[2J", 2, {{}})}};
  const CensusDiff diff = kitroll::DiffCensuses(before, after);
  EXPECT_EQ(kitroll::RenderDiff(diff, kitroll::Format::kTsv, false, true),
            "changed\tBox\t1\t1\t0\tNo?te\tx?added?Ghost?0?5?+5\ty\n"
            "added\t?]0;x??[2J\t0\t2\t+2\n");
}

// A member B of A and a part named A/B are other rows, and their paths read apart.
TEST(CensusDiff, PathsTellNamesThatHoldTheSeparatorFromNesting) {
  const OutputTable before{{}, {Row(0, "A", 1), Row(1, "B", 1), Row(0, "C\\", 1)}};
  const OutputTable after{{}, {Row(0, "A/B", 1), Row(0, "C\\", 2), Row(0, "D\\/", 1)}};
  const CensusDiff diff = kitroll::DiffCensuses(before, after);
  const std::string tsv =
      "removed\tA\t1\t0\t-1\n"
      "removed\tA/B\t1\t0\t-1\n"
      "changed\tC\\\\\t1\t2\t+1\n"
      "added\tA\\/B\t0\t1\t+1\n"
      "added\tD\\\\\\/\t0\t1\t+1\n";
  EXPECT_EQ(kitroll::RenderDiff(diff, kitroll::Format::kTsv, false, true), tsv);
  // CSV carries the same escaped paths. A row without changed texts stops after the difference,
  // with five fields under a header of eight.
  EXPECT_EQ(kitroll::RenderDiff(diff, kitroll::Format::kCsv, false, true),
            "Status,Path,Old,New,Difference,Column,Old text,New text\r\n"
            "removed,A,1,0,-1\r\nremoved,A/B,1,0,-1\r\nchanged,C\\\\,1,2,+1\r\n"
            "added,A\\/B,0,1,+1\r\nadded,D\\\\\\/,0,1,+1\r\n");
}

// The difference +2 begins with a sign that would get a text guarded, yet it must stay a number,
// so the guard depends on the kind of field and not on its first character alone. The path and
// both texts get the leading apostrophe.
TEST(CensusDiff, CsvGuardsTextsButLeavesTheSignedDifferencesNumbers) {
  const OutputTable before{{"Note"}, {Row(0, "=Bolt", 1, {"@sum"})}};
  const OutputTable after{{"Note"}, {Row(0, "=Bolt", 3, {"-x"})}};
  const CensusDiff diff = kitroll::DiffCensuses(before, after);
  EXPECT_EQ(kitroll::RenderDiff(diff, kitroll::Format::kCsv, false, true),
            "Status,Path,Old,New,Difference,Column,Old text,New text\r\n"
            "changed,'=Bolt,1,3,+2,Note,'@sum,'-x\r\n");
  // The last argument switches the guard off, and the texts then come out exactly as they are in
  // the census.
  EXPECT_EQ(kitroll::RenderDiff(diff, kitroll::Format::kCsv, false, false),
            "Status,Path,Old,New,Difference,Column,Old text,New text\r\n"
            "changed,=Bolt,1,3,+2,Note,@sum,-x\r\n");
}

}  // namespace
