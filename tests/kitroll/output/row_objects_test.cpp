// What each row of a census holds: kitroll's walk again of the collector's, the objects of
// each entry and the groups merged into it unwalked; the notes made of them, as stderr and
// JSON say them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/attrib_store.h"
#include "census/census_collector.h"
#include "output/census_output.h"
#include "rows/flat_census.h"
#include "rows/census_rows.h"
#include "rows/row_notes.h"
#include "rows/row_objects.h"
#include "output_scenes.h"
#include "scene_sketch.h"

namespace {

using kitroll::CountedInput;
using kitroll::RowObjects;
using outputtest::Put;
using scene::Scene;
using testsupport::Pick;
using testsupport::Sketch;

// Keeps apart nodes whose texts of attribute 1 differ, as --split does.
class TextSplit final : public CensusSplit {
 public:
  std::uint32_t Hash(INode* node) const override {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(Text(node)));
  }
  bool Same(INode* a, INode* b) const override { return Text(a) == Text(b); }

 private:
  static std::string Text(INode* node) {
    const auto text = ViewAttribText(node, 1);
    return text ? "=" + std::string(*text) : "";
  }
};

// Each entry as "Name: objects | groups merged (their members like none of the first's)".
std::vector<std::string> Described(const CensusTable& table, const std::vector<RowObjects>& rows) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::string line = table[i].name + ":";
    for (INode* node : rows[i].objects) line += std::string(" ") + node->GetName();
    if (!rows[i].groups.empty()) line += " |";
    for (const kitroll::MergedGroup& group : rows[i].groups)
      line +=
          std::string(" ") + group.head->GetName() + "(" + std::to_string(group.uncounted) + ")";
    out.push_back(line);
  }
  return out;
}

TEST(RowObjects, TheWalkGivesTheCollectorsCensusAndWhatEachEntryHolds) {
  struct Case {
    const char* what;
    const char* sketch;
    const char* picks;
    std::vector<std::pair<const char*, const char*>> texts;  // node, text of attribute 1
    bool explode;
    bool split;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"instances alike",
       "Rack01[Bolt01 Bolt02] Rack02[Bolt03 Bolt04]",
       "Rack01 Rack02",
       {},
       true,
       false,
       {"Rack: Rack01 Rack02", "Bolt: Bolt01 Bolt02"}},
      // The second case's extra shelf and its panel have no like in the first.
      {"an instance with more members",
       "Case01[Shelf01 Shelf02] Case02[Shelf03 Shelf04 Shelf05 Panel01]",
       "Case01 Case02",
       {},
       true,
       false,
       {"Case: Case01 Case02 | Case02(2)", "Shelf: Shelf01 Shelf02"}},
      {"an instance with fewer members",
       "Case01[Shelf01 Shelf02] Case02[Shelf03]",
       "Case01 Case02",
       {},
       true,
       false,
       {"Case: Case01 Case02 | Case02(0)", "Shelf: Shelf01 Shelf02"}},
      {"the same members in another order",
       "Case01[Shelf01 Panel01] Case02[Panel02 Shelf02]",
       "Case01 Case02",
       {},
       true,
       false,
       {"Case: Case01 Case02", "Shelf: Shelf01", "Panel: Panel01"}},
      {"a member of other texts",
       "Case01[Shelf01 Shelf02] Case02[Shelf03 Shelf04]",
       "Case01 Case02",
       {{"Shelf04", "pine"}},
       true,
       false,
       {"Case: Case01 Case02 | Case02(1)", "Shelf: Shelf01 Shelf02"}},
      {"a group into a loose object's row",
       "Object01 Object02[Part01 Part02]",
       "Object01 Object02",
       {},
       true,
       false,
       {"Object: Object01 Object02 | Object02(2)"}},
      {"a nested group into its sibling's row",
       "Cab01[Shelf01[Pin01 Pin02] Shelf02[Pin03]]",
       "Cab01",
       {},
       true,
       false,
       {"Cab: Cab01", "Shelf: Shelf01 Shelf02 | Shelf02(0)", "Pin: Pin01 Pin02"}},
      // Without exploding no member is counted: nothing goes missing by merging.
      {"explode off",
       "Rack01[Bolt01] Rack02[Bolt02 Nut01] Bolt03",
       "Rack01 Rack02 Bolt03",
       {},
       false,
       false,
       {"Rack: Rack01 Rack02", "Bolt: Bolt03"}},
      {"members selected with their group",
       "Rack01[Bolt01 Bolt02] Bolt03",
       "Bolt01 Rack01 Bolt02 Bolt03",
       {},
       true,
       false,
       {"Rack: Rack01", "Bolt: Bolt01 Bolt02", "Bolt: Bolt03"}},
      {"split by a text",
       "Box01 Box02 Box03 Case01[Shelf01] Case02[Shelf02]",
       "Box01 Box02 Box03 Case01 Case02",
       {{"Box02", "pine"}, {"Shelf02", "oak"}},
       true,
       true,
       {"Box: Box01 Box03", "Box: Box02", "Case: Case01 Case02 | Case02(1)", "Shelf: Shelf01"}},
  };
  AttribTable shown{{"Material", 1}};
  const TextSplit split;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    Sketch(scene, c.sketch);
    for (const auto& [node, text] : c.texts) Put(Pick(scene, node).front(), text, 1);
    const CountedInput input{"model.gltf", Pick(scene, c.picks)};
    CensusCollector collector;
    collector.explodeGroups = c.explode ? 1 : 0;
    collector.split = c.split ? &split : nullptr;
    collector.Recount(input.selection.data(), input.selection.size());
    const CensusTable census = collector.table;
    std::vector<RowObjects> rows;
    const CensusTable counted = kitroll::CountObjects(collector, &input, 1, shown, rows);
    EXPECT_EQ(Described(counted, rows), c.rows);
    for (const RowObjects& row : rows)
      for (const kitroll::MergedGroup& group : row.groups) EXPECT_EQ(group.input, &input.path);

    // Told of what it counts, the collector counts as it always does.
    ASSERT_EQ(counted.size(), census.size());
    for (std::size_t i = 0; i < census.size(); ++i) {
      EXPECT_EQ(counted[i].node, census[i].node);
      EXPECT_EQ(counted[i].count, census[i].count);
      EXPECT_EQ(counted[i].group, census[i].group);
      EXPECT_EQ(counted[i].depth, census[i].depth);
    }
  }
}

// Two inputs walked one after the other: the groups merged name the input they came from.
TEST(RowObjects, MergedGroupsNameTheirInputs) {
  Scene first, second;
  Sketch(first, "Bookcase01[Side01 Shelf01]");
  Sketch(second, "Bookcase01[Side01 Shelf01 Shelf02 Panel01]");
  const CountedInput inputs[] = {{"v1.gltf", Pick(first, "Bookcase01")},
                                 {"v2.gltf", Pick(second, "Bookcase01")}};
  CensusCollector collector;
  std::vector<RowObjects> rows;
  kitroll::CountObjects(collector, inputs, 2, {}, rows);
  ASSERT_EQ(rows.front().groups.size(), 1u);
  EXPECT_EQ(*rows.front().groups.front().input, "v2.gltf");
  EXPECT_EQ(rows.front().groups.front().uncounted, 2);
}

// --flat --split: one row per base name and texts over every instance's members, each with
// its objects.
TEST(RowObjects, FlatSplitKeepsTextsApartOverEveryInstance) {
  Scene scene;
  Sketch(scene, "Rack01[Bolt01 Bolt02] Rack02[Bolt03 Bolt04] Bolt05");
  for (const char* node : {"Bolt02", "Bolt04"}) Put(Pick(scene, node).front(), "long", 1);
  const std::vector<INode*> nodes = Pick(scene, "Rack01 Rack02 Bolt05");
  const TextSplit split;
  std::vector<RowObjects> objects;
  const CensusTable table = kitroll::FlatCensus(nodes.data(), nodes.size(), true, &split, &objects);
  EXPECT_EQ(Described(table, objects),
            (std::vector<std::string>{"Rack: Rack01 Rack02", "Bolt: Bolt01 Bolt03 Bolt05",
                                      "Bolt: Bolt02 Bolt04"}));
  EXPECT_EQ(testsupport::Rows(table),
            (std::vector<std::string>{"Rack 2 0 0 0 Rack01", "Bolt 3 0 0 0 Bolt01",
                                      "Bolt 2 0 0 0 Bolt02"}));
}

// The notes of rows of several objects, hand-worked: which columns vary, in how many sets of
// texts, how many objects are unlike the first.
TEST(RowNotes, SayWhichColumnsVaryAndWhatTheFirstLeavesOut) {
  struct Case {
    const char* what;
    std::vector<std::vector<const char*>> objects;  // each object's texts of attributes 1, 2
    std::vector<std::size_t> varying;
    std::int64_t variants;
    std::int64_t unlike;
  };
  const Case cases[] = {
      {"all alike", {{"oak", "764"}, {"oak", "764"}}, {}, 0, 0},
      {"one length of three", {{"oak", "764"}, {"oak", "764"}, {"oak", "760"}}, {1}, 2, 1},
      {"both columns",
       {{"oak", "764"}, {"pine", "764"}, {"oak", "760"}, {"pine", "764"}},
       {0, 1},
       3,
       3},
      // A missing text differs from an empty one.
      {"a missing text", {{"oak", ""}, {"oak", nullptr}}, {1}, 2, 1},
  };
  const AttribTable shown{{"Material", 1}, {"Length", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    RowObjects held;
    for (std::size_t i = 0; i < c.objects.size(); ++i) {
      INode* node = scene.AddNode("Shelf" + std::to_string(i));
      for (std::size_t t = 0; t < 2; ++t)
        if (c.objects[i][t] != nullptr) Put(node, c.objects[i][t], static_cast<int>(t) + 1);
      held.objects.push_back(node);
    }
    const kitroll::RowNote note = kitroll::NoteOf(held.objects.front(), held, shown, true);
    EXPECT_EQ(note.varying, c.varying);
    EXPECT_EQ(note.variants, c.variants);
    EXPECT_EQ(note.unlike, c.unlike);
    EXPECT_EQ(note.groups, 0);
    // No columns, nothing to vary.
    EXPECT_TRUE(kitroll::NoteOf(held.objects.front(), held, {}, true).varying.empty());
  }
}

TEST(RowNotes, StderrNamesTheFirstRowsAndCountsTheRest) {
  const std::string input = "v2.gltf";
  auto varied = [](const char* name, std::int64_t count, std::int64_t variants) {
    kitroll::OutputRow row;
    row.name = name;
    row.counts = {count};
    row.note.varying = {0};
    row.note.variants = variants;
    row.note.unlike = variants - 1;
    return row;
  };
  kitroll::OutputRow merged;
  merged.name = "Bookcase";
  merged.counts = {2};
  merged.note.groups = 1;
  merged.note.uncounted = 2;
  merged.note.firstGroupInput = input;
  kitroll::OutputTable one{{"size"}, {varied("Tunnel", 30, 16), merged}};
  EXPECT_EQ(kitroll::NoteLines(one),
            (std::vector<std::string>{
                "Tunnel: 30 objects in 16 variants of size, the row shows the first's texts; "
                "--split lists each",
                "Bookcase (v2.gltf): merged into the first Bookcase's row, its members not "
                "counted: 2 of them are like none of the first's; --flat counts every object"}));

  merged.note.groups = 3;
  merged.note.uncounted = 0;
  kitroll::OutputTable many{{"size"},
                            {varied("Tunnel", 30, 16), varied("Rail", 4, 2), merged,
                             varied("Step", 2, 2), varied("Post", 3, 2), varied("Cap", 5, 3)}};
  EXPECT_EQ(kitroll::NoteLines(many),
            (std::vector<std::string>{
                "Tunnel: 30 objects in 16 variants of size; Rail: 4 objects in 2 variants of "
                "size; Step: 2 objects in 2 variants of size; and 2 more rows; each row shows "
                "its first object's texts; --split lists each",
                "Bookcase (v2.gltf and 2 more): merged into the first Bookcase's row, their "
                "members not counted: they lack some of the first's; --flat counts every "
                "object"}));
  EXPECT_TRUE(kitroll::NoteLines(kitroll::OutputTable{{"size"}, {kitroll::OutputRow{}}}).empty());
}

}  // namespace
