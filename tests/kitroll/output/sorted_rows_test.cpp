// --sort: the keys read from the command line, and the rows of a flat census in their order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/census_output.h"
#include "rows/flat_census.h"
#include "rows/row_objects.h"
#include "rows/sorted_rows.h"
#include "output_scenes.h"
#include "scene_sketch.h"

namespace {

using kitroll::SortKey;
using outputtest::Put;
using scene::Scene;
using testsupport::Pick;
using testsupport::Sketch;

std::string Names(const CensusTable& table) {
  std::string out;
  for (const CensusEntry& entry : table)
    out += (out.empty() ? "" : " ") + std::string(entry.node->GetName());
  return out;
}

TEST(SortedRows, FlatRowsInTheOrderOfTheKeys) {
  // Counts 1, 3, 2, 1, 2 and lengths of numbers, words and none: Beam 10, Bolt 9 (three),
  // Rod 1e1 (as much as 10), Cap "abc", Pin none, Nut 9.5 (two).
  Scene scene;
  Sketch(scene, "Beam01 Bolt01 Bolt02 Bolt03 Rod01 Rod02 Cap01 Pin01 Nut01 Nut02");
  const std::vector<std::pair<const char*, const char*>> lengths = {
      {"Beam01", "10"}, {"Bolt01", "9"},  {"Bolt02", "9"},  {"Bolt03", "9"}, {"Rod01", "1e1"},
      {"Rod02", "1e1"}, {"Cap01", "abc"}, {"Nut01", "9.5"}, {"Nut02", "9.5"}};
  for (const auto& [node, text] : lengths) Put(Pick(scene, node).front(), text, 1);
  const AttribTable shown{{"Length", 1}};
  const std::vector<INode*> nodes =
      Pick(scene, "Beam01 Bolt01 Bolt02 Bolt03 Rod01 Rod02 Cap01 Pin01 Nut01 Nut02");

  const struct {
    const char* spec;
    const char* order;  // each row's first object
  } cases[] = {
      {"Count", "Beam01 Cap01 Pin01 Rod01 Nut01 Bolt01"},
      {"-Count", "Bolt01 Rod01 Nut01 Beam01 Cap01 Pin01"},
      // Numbers as numbers before texts, a missing text last; ties in first-seen order.
      {"Length", "Bolt01 Nut01 Beam01 Rod01 Cap01 Pin01"},
      {"-length", "Pin01 Cap01 Beam01 Rod01 Nut01 Bolt01"},
      {"Name", "Beam01 Bolt01 Cap01 Nut01 Pin01 Rod01"},
      {"-Count,Name", "Bolt01 Nut01 Rod01 Beam01 Cap01 Pin01"},
      {"Length,-Name", "Bolt01 Nut01 Rod01 Beam01 Cap01 Pin01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    std::vector<SortKey> keys;
    std::string error;
    ASSERT_TRUE(kitroll::ParseSort(c.spec, shown, keys, error)) << error;
    std::vector<kitroll::RowObjects> objects;
    CensusTable table = kitroll::FlatCensus(nodes.data(), nodes.size(), true, nullptr, &objects);
    kitroll::SortEntries(table, shown, keys, &objects);
    EXPECT_EQ(Names(table), c.order);
    // The objects go along with their rows.
    for (std::size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(objects[i].objects.front(), table[i].node);
      EXPECT_EQ(static_cast<std::int32_t>(objects[i].objects.size()), table[i].count);
    }
  }
}

// Texts compare piece by piece, the numbers in them as numbers.
TEST(SortedRows, NumbersInTextsCompareAsNumbers) {
  const struct {
    std::vector<const char*> texts;  // in the order sorted ascending
  } cases[] = {
      {{"764 x 280 x 18", "764 x 300 x 18", "1800 x 300 x 18", "18800 x 2000 x 1800"}},
      {{"0.75", "0.8", "2", "10"}},
      {{"-4", "-3.5", "0", "3"}},
      // "M" goes before "M-": no number follows a letter's minus.
      {{"M8", "M10", "M-4", "M-10"}},
      {{"10", "10 mm", "10a", "abc", "b"}},
  };
  const AttribTable shown{{"Size", 1}};
  std::vector<SortKey> keys;
  std::string error;
  ASSERT_TRUE(kitroll::ParseSort("Size", shown, keys, error));
  for (const auto& c : cases) {
    // Given last first: each row a node of its own name.
    Scene scene;
    std::vector<INode*> nodes;
    std::string expected;
    for (std::size_t i = c.texts.size(); i-- > 0;) {
      INode* node = scene.AddNode("Part" + std::to_string(i) + "x");
      Put(node, c.texts[i], 1);
      nodes.push_back(node);
    }
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      expected += (i == 0 ? "" : " ") + std::string("Part") + std::to_string(i) + "x";
    CensusTable table = kitroll::FlatCensus(nodes.data(), nodes.size(), true);
    kitroll::SortEntries(table, shown, keys);
    EXPECT_EQ(Names(table), expected) << c.texts.front();
  }
}

TEST(SortedRows, KeysNameColumnsOnce) {
  const AttribTable shown{{"Length", 1}, {"Material", 2}};
  const struct {
    const char* spec;
    std::vector<int> columns;  // empty: refused
    std::vector<bool> descending;
  } cases[] = {
      {"Name", {SortKey::kName}, {false}},
      {"-count,LENGTH,material", {SortKey::kCount, 0, 1}, {true, false, false}},
      {"Width", {}, {}},
      {"Length,-length", {}, {}},
      {"", {}, {}},
      {"Name,", {}, {}},
      {"--Count", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    std::vector<SortKey> keys;
    std::string error;
    EXPECT_EQ(kitroll::ParseSort(c.spec, shown, keys, error), !c.columns.empty()) << error;
    if (c.columns.empty()) {
      EXPECT_NE(error.find("--sort: \""), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(keys.size(), c.columns.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].column, c.columns[i]);
      EXPECT_EQ(keys[i].descending, c.descending[i]);
    }
  }
}

}  // namespace
