#include <gtest/gtest.h>

#include "progress.h"

TEST(KitrollProgress, LineGroupsDigitsByThousands) {
  struct Case {
    std::size_t done, files, nodes;
    const char* line;
  };
  const Case cases[] = {
      {0, 1, 0, "kitroll: 0 of 1 files, 0 nodes"},
      {120, 342, 51230, "kitroll: 120 of 342 files, 51,230 nodes"},
      {999, 1000, 1234567, "kitroll: 999 of 1,000 files, 1,234,567 nodes"},
      {5, 5, 100000, "kitroll: 5 of 5 files, 100,000 nodes"},
  };
  for (const Case& c : cases) EXPECT_EQ(kitroll::ProgressLine(c.done, c.files, c.nodes), c.line);
}
