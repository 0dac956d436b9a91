// Copy numbers dropped from names: what each form is renamed to, and the base name that the
// module's census then takes of it.

#include <gtest/gtest.h>

#include <string>

#include "census/census_table.h"
#include "naming/loose_names.h"
#include "import_outline.h"

namespace {

TEST(LooseNames, CopyNumbersGoWithTheirSeparators) {
  const struct {
    const char* name;
    const char* renamed;
    const char* base;  // the module's base name of `renamed`
  } cases[] = {
      // The forms modelling programs write.
      {"Bone.001", "Bone001", "Bone"},
      {"Screw_002", "Screw002", "Screw"},
      {"Leg-2", "Leg2", "Leg"},
      {"Leg 2", "Leg2", "Leg"},
      {"Nut (3)", "Nut3", "Nut"},
      {"Nut(3)", "Nut3", "Nut"},
      {"Part#4", "Part4", "Part"},
      // A copy of a copy, and a copy of a name with digits of its own.
      {"Leg_2 (3)", "Leg23", "Leg"},
      {"Bone.001.002", "Bone001002", "Bone"},
      {"Box01.001", "Box01001", "Box"},
      // Where the module would keep the digits whole, the bare prefix.
      {"A.001", "A", "A"},
      {"A1.001", "A1", "A1"},
      {"7.2", "7", "7"},
      // Only the copy number's separator goes: one blank of two stays, as the module keeps it.
      {"Box  2", "Box 2", "Box "},
      {"Box 01", "Box01", "Box"},
      // No copy number: the name as it was, cut as the module cuts it.
      {"Box01", "Box01", "Box"},
      {"Bolt.", "Bolt.", "Bolt."},
      {"Nut (a)", "Nut (a)", "Nut (a)"},
      {"Nut ()", "Nut ()", "Nut ()"},
      {"Nut (3", "Nut (3", "Nut ("},
      {"Leg-2x", "Leg-2x", "Leg-2x"},
      {"Part_2a", "Part_2a", "Part_2a"},
      {"M8x20", "M8x20", "M8x"},
      {"A12", "A12", "A12"},
      {"12", "12", "12"},
      {"", "", ""},
      // Nothing before the copy number: nothing to drop it from.
      {".001", ".001", ".001"},
      {"_2", "_2", "_2"},
      {"(3)", "(3)", "(3)"},
      {" (3)", " (3)", " (3)"},
      {"#4", "#4", "#4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string renamed = naming::LooseName(c.name);
    EXPECT_EQ(renamed, c.renamed);
    EXPECT_EQ(BaseName(renamed), c.base);
  }
}

TEST(LooseNames, EveryNodeOfTheSceneIsRenamed) {
  scene::Scene scene;
  scene::SceneNode* chair = scene.AddNode("Chair.001");
  chair->SetGroupHead(true);
  scene.AddNode("Leg (2)", scene.AddNode("Seat_1", chair));
  scene.AddNode("Table01");
  naming::LoosenNames(scene);
  EXPECT_EQ(Outline(scene), "Chair001 [group]\n  Seat1\n    Leg2\nTable01\n");
}

}  // namespace
