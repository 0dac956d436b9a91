// Every example of the README that runs kitroll, wherever it stands: the command as it is
// written gives what the README shows, and one shown without its output runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readme_examples.h"

TEST(KitrollReadme, EveryExampleRunsAsShown) {
  const std::vector<std::string> sections = kitroll_test::ReadmeSectionsWithExamples();
  // The census, its columns, sizes, names, the cut, diff and the page at least.
  EXPECT_GE(sections.size(), 7u);
  for (const std::string& section : sections) kitroll_test::ExpectReadmeExamples(section, 0);
}
