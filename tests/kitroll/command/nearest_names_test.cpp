#include <gtest/gtest.h>

#include "nearest_names.h"

TEST(KitrollNearestNames, EditDistanceCountsEachEditOnce) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t edits;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"abc", "", 3},
      {"colums", "columns", 1},     // one left out
      {"columnns", "columns", 1},   // one too many
      {"Materail", "Material", 1},  // two neighbours swapped
      {"verison", "version", 1},    // so
      {"material", "MATERIAL", 0},  // case is no edit
      {"kitten", "sitting", 3},     // two replaced, one added
      {"ca", "abc", 3},             // a swap is not edited again
      {"Suplier", "Supplier", 1},
      {"width", "length", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kitroll::EditDistance(c.a, c.b), c.edits) << c.a << " " << c.b;
    EXPECT_EQ(kitroll::EditDistance(c.b, c.a), c.edits) << c.b << " " << c.a;
  }
}

TEST(KitrollNearestNames, OnlyTheNearestSlipsAreSuggested) {
  struct Case {
    std::string wrong;
    std::vector<std::string> known;
    std::vector<std::string> nearest;
  };
  const std::vector<Case> cases{
      {"colums", {"format", "columns", "output"}, {"columns"}},
      {"Materail", {"Material", "Materials", "Finish"}, {"Material"}},
      {"Materil", {"Material", "Materiel"}, {"Material", "Materiel"}},  // ties in their order
      {"Finsh", {"Finish", "Finnish"}, {"Finish"}},                     // the nearest only
      {"jbos", {"jobs"}, {"jobs"}},
      {"xyz", {"jobs", "flat"}, {}},                // nothing near
      {"ab", {"ac"}, {}},                           // too short to guess
      {"abcdef", {"abcxyz"}, {}},                   // half of it edited: no slip
      {"abcdefghi", {"abcdefxyz"}, {"abcdefxyz"}},  // a third of it: a slip
      {"Material", {"Material"}, {"Material"}},
      {"Materail", {"Material", "material", "MATERIAL"}, {"Material"}},  // one name in any case
  };
  for (const Case& c : cases)
    EXPECT_EQ(kitroll::NearestNames(c.wrong, c.known), c.nearest) << c.wrong;
}

TEST(KitrollNearestNames, TheQuestionNamesEachQuoted) {
  EXPECT_EQ(kitroll::DidYouMean({}), "");
  EXPECT_EQ(kitroll::DidYouMean({"--columns"}), "; did you mean --columns?");
  EXPECT_EQ(kitroll::DidYouMean({"A", "B"}, "\""), "; did you mean \"A\" or \"B\"?");
  EXPECT_EQ(kitroll::DidYouMean({"A", "B", "C"}), "; did you mean A, B or C?");
}
