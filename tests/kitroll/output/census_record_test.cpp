// The record that a JSON census carries of what it counted, written and read back: each
// input's counted nodes come back as a scene of the same names, groups and texts, byte for
// byte, at any depth that a scene may have.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/census_output.h"
#include "record/census_record.h"
#include "output_scenes.h"
#include "python_reader.h"
#include "scene/scene_file.h"
#include "scene_sketch.h"

namespace {

using kitroll::CensusRecord;
using kitroll::Format;
using kitroll::OutputOptions;
using kitroll::ReadRecord;

std::vector<INode*> TopLevel(const scene::Scene& scene) {
  std::vector<INode*> nodes;
  for (const auto& node : scene.TopLevel()) nodes.push_back(node.get());
  return nodes;
}

std::string Written(const CensusRecord& record, bool perFile) {
  const CensusTable none;
  const OutputOptions json{Format::kJson};
  return perFile ? kitroll::RenderPerFile({{"p", &none}}, record.settings.attribs, json, &record)
                 : kitroll::RenderCensus(none, record.settings.attribs, json, &record);
}

ReadRecord ReadBack(const std::string& text) {
  ReadRecord read;
  std::string error;
  EXPECT_TRUE(kitroll::ReadCensusRecord(text, "census.json", read, error)) << error;
  return read;
}

TEST(CensusRecord, CountedNodesComeBackByteForByte) {
  scene::Scene scene;
  const std::string odd = "Q\"\\\x01\xe9\xff";
  testsupport::Sketch(scene, "Shelf01[Board01 Box01[Nail01 Nail02] Board02(Bracket01)] Lamp01");
  scene.AddNode(odd + "01");
  outputtest::Put(scene.FindByName("Shelf01"), "oak", 7);
  outputtest::Put(scene.FindByName("Nail02"), "", -3);
  outputtest::Put(scene.FindByName("Lamp01"), "br\xe4ss \"x\"", 7);
  outputtest::Put(scene.FindByName("Lamp01"), "not a column", 99);
  // A selection as the module has it: members of a selected group after their head, which
  // the collector passes over, and a linked child only with its parent.
  std::vector<INode*> selection = TopLevel(scene);
  selection.insert(selection.begin() + 1, scene.FindByName("Nail01"));

  CensusRecord record;
  record.settings.split = true;
  record.settings.showSubgroups = false;
  record.settings.attribs = {{"Wood", 7}, {"N\xf6te", -3}, {"Wood", 7}};
  record.inputs = {{"dir/shelf\xe9.json", selection}, {"second", TopLevel(scene)}};

  // What the record holds: the counted nodes with their members, the texts of the columns,
  // the linked child not at all.
  scene::Scene expected;
  testsupport::Sketch(expected, "Shelf01[Board01 Box01[Nail01 Nail02] Board02] Lamp01");
  expected.AddNode(odd + "01");
  outputtest::Put(expected.FindByName("Shelf01"), "oak", 7);
  outputtest::Put(expected.FindByName("Nail02"), "", -3);
  outputtest::Put(expected.FindByName("Lamp01"), "br\xe4ss \"x\"", 7);

  for (bool perFile : {false, true}) {
    const std::string text = Written(record, perFile);
    EXPECT_FALSE(outputtest::ReadWithPythonJson(text).is_null());
    const ReadRecord read = ReadBack(text);
    EXPECT_TRUE(read.settings.split);
    EXPECT_FALSE(read.settings.showSubgroups);
    EXPECT_TRUE(read.settings.explodeGroups);
    ASSERT_EQ(read.settings.attribs.size(), 3u);
    EXPECT_EQ(read.settings.attribs[1].name, "N\xf6te");
    EXPECT_EQ(read.settings.attribs[1].id, -3);
    ASSERT_EQ(read.inputs.size(), 2u);
    EXPECT_EQ(read.inputs[0].path, "dir/shelf\xe9.json");
    for (const kitroll::ReadInput& input : read.inputs)
      EXPECT_EQ(scene::SerializeScene(input.scene), scene::SerializeScene(expected));
  }
}

TEST(CensusRecord, NodesComeBackAsDeepAsASceneMayNestThemAndNoDeeper) {
  for (int depth : {scene::kMaxSceneDepth, scene::kMaxSceneDepth + 1}) {
    scene::Scene scene;
    scene::SceneNode* parent = nullptr;
    for (int level = 0; level < depth; ++level) {
      parent = scene.AddNode("Box" + std::to_string(level), parent);
      parent->SetGroupHead(true);
    }
    CensusRecord record;
    record.inputs = {{"deep", TopLevel(scene)}};
    ReadRecord read;
    std::string error;
    const bool fits = depth <= scene::kMaxSceneDepth;
    EXPECT_EQ(kitroll::ReadCensusRecord(Written(record, false), "deep.json", read, error), fits);
    if (fits) {
      EXPECT_EQ(read.inputs.at(0).scene.NodeCount(), static_cast<std::size_t>(depth));
    } else {
      EXPECT_EQ(error, "deep.json: census.inputs[0].nodes[1000].level: must be a level from 0 to " +
                           std::to_string(scene::kMaxSceneDepth - 1));
    }
  }
}

}  // namespace
