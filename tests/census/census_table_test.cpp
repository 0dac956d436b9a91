/*
 * Checks the two name helpers of the census table: cutting the trailing digits off an object's
 * name and indenting an entry's name by its depth.
 */
#include <gtest/gtest.h>

#include <string>

#include "census/census_table.h"

namespace {

struct NameCase {
  std::string name;
  std::string base;
};

class BaseNameCut : public ::testing::TestWithParam<NameCase> {};

TEST_P(BaseNameCut, CutsTrailingDigitsButNeverTheFirstCharacter) {
  EXPECT_EQ(BaseName(GetParam().name), GetParam().base) << "name '" << GetParam().name << "'";
}

// Digits are cut only when a non-digit stands somewhere after the first character: AB1 gives AB,
// but A12 stays whole. The literal with \xe9 is split so that the 3 is not read as part of the
// escape.
const NameCase kNames[] = {
    {"Box01", "Box"},
    {"Box", "Box"},
    {"Box12a", "Box12a"},
    {"Box 01", "Box "},
    {"A12", "A12"},
    {"7", "7"},
    {"12", "12"},
    {"", ""},
    {"AB1", "AB"},
    {"B0x1", "B0x"},
    {"x", "x"},
    {"Box-01", "Box-"},
    {"Leg\xe9"
     "3",
     "Leg\xe9"},
    {"007Bond1", "007Bond"},
    {"Box\t9", "Box\t"},
};

INSTANTIATE_TEST_SUITE_P(Names, BaseNameCut, ::testing::ValuesIn(kNames));

TEST(IndentedName, TwoSpacesPerLevelAndNoneBelowOne) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, "Leg"}, {1, "  Leg"}, {3, "      Leg"}, {-1, "Leg"}, {-5, "Leg"}};
  for (const auto& [depth, text] : cases)
    EXPECT_EQ(IndentedName(CensusEntry{nullptr, "Leg", 1, 0, 0, depth}), text) << depth;
}

}  // namespace
