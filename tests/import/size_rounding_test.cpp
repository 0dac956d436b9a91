// Sizes as a workshop's list gives them: rounded to a step in the output unit, or in inches as
// whole and fraction; each case worked by hand.

#include <gtest/gtest.h>

#include <string>

#include "import/size_rounding.h"

namespace {

using modelimport::LengthUnit;
using modelimport::SizeRounding;

// Parses the step through StepFault, which fills the rounding passed to it. EXPECT rather than
// ASSERT, since an ASSERT can't stand in a function that returns a value: after a failure the
// rounding is still returned.
SizeRounding Step(const std::string& step) {
  SizeRounding rounding;
  EXPECT_EQ(modelimport::StepFault(step, rounding), "") << step;
  return rounding;
}

// Sets the denominator directly, so FractionsFault is not asked about it here.
SizeRounding Fractions(unsigned n) {
  SizeRounding rounding;
  rounding.fractions = n;
  return rounding;
}

// 458.25 is 916.5 steps of 0.5, a tie that goes up to 917, so 458.5. Texts carry no trailing
// zeros: 458, not 458.0. In inches the fraction is reduced: 1.375 in 32nds is 44/32, written 1
// 3/8; in halves it is 2.75, so 3 halves, 1 1/2.
TEST(SizeRounding, SizesGoToTheNearestStepHalvesUp) {
  const struct {
    double value;
    SizeRounding rounding;
    const char* text;
  } cases[] = {
      // 0.458491 m in mm.
      {458.491, Step("0.5"), "458.5"},
      {458.24, Step("0.5"), "458"},
      {458.25, Step("0.5"), "458.5"},
      {1234.5678, Step("1"), "1235"},
      {1234.5678, Step("10"), "1230"},
      {1234.5678, Step(".25"), "1234.5"},
      // 0.1 + 0.2 is a little more than 0.3 as a double: still 0.3.
      {0.1 + 0.2, Step("0.1"), "0.3"},
      // 51.2 sixteenths: 51 of them.
      {3.2, Step("1/16"), "3.1875"},
      {0.7, Step("2/5"), "0.8"},
      {0.2, Step("0.5"), "0"},
      // 18.256 mm is 0.71874 in: 22.9997 thirty-seconds.
      {18.256 / 25.4, Fractions(32), "23/32"},
      {1.375, Fractions(8), "1 3/8"},
      {1.375, Fractions(32), "1 3/8"},
      {1.375, Fractions(2), "1 1/2"},
      // 191.84 sixteenths: 192, a whole 12.
      {11.99, Fractions(16), "12"},
      {0.01, Fractions(16), "0"},
      {47.24, Fractions(64), "47 15/64"},
      // Beyond 2^53 steps no double holds the step: six digits and a power of ten.
      {1e30, Step("0.5"), "1e+30"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(modelimport::RoundedText(c.value, c.rounding), c.text)
        << c.value << " to " << c.rounding.Said();
  // Infinity has no nearest step, so there is no text at all.
  EXPECT_EQ(modelimport::RoundedText(1.0 / 0.0, Step("1")), std::nullopt);
}

// The decimals are those that write each multiple of the step exactly: 1/16 is 0.0625 and needs
// four, 2/4 is 0.5 and needs one. 1/3 never ends, so it is refused.
TEST(SizeRounding, StepsAreDecimalsOrFractionsWithinReason) {
  const struct {
    const char* text;
    const char* fault;  // empty: taken
    double value;
    int decimals;
  } cases[] = {
      {"0.5", "", 0.5, 1},
      {".25", "", 0.25, 2},
      {"2", "", 2, 0},
      {"1/16", "", 0.0625, 4},
      {"3/8", "", 0.375, 3},
      {"2/4", "", 0.5, 1},
      {"1/5", "", 0.2, 1},
      {"0.000001", "", 1e-6, 6},
      {"0", "0: a step must be more than 0", 0, 0},
      {"0/5", "0/5: a step must be more than 0", 0, 0},
      {"-0.5", "-0.5: a step must be more than 0", 0, 0},
      {"abc", "abc: not a step", 0, 0},
      {"", ": not a step", 0, 0},
      {"1e-3", "1e-3: not a step", 0, 0},
      {"1.2.3", "1.2.3: not a step", 0, 0},
      {"1/", "1/: not a step", 0, 0},
      {"/2", "/2: not a step", 0, 0},
      {"1/0", "1/0: a step over 0 is no number", 0, 0},
      {"1/3", "1/3: no decimals write its multiples exactly", 0, 0},
      {"0.0000001", "0.0000001: a step from a millionth to a million", 0, 0},
      {"2000000", "2000000: a step from a millionth to a million", 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh rounding for each case, or a step taken earlier could still be set when a refused
    // one is checked.
    SizeRounding rounding;
    const std::string fault = modelimport::StepFault(c.text, rounding);
    if (*c.fault == '\0') {
      EXPECT_EQ(fault, "") << c.text;
      // The step keeps its text as typed: 2/4 is not reduced.
      EXPECT_EQ(rounding.step, c.text);
      EXPECT_EQ(rounding.value, c.value) << c.text;
      EXPECT_EQ(rounding.decimals, c.decimals) << c.text;
    } else {
      // Only the start of the message must match; it may go on after it.
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
      EXPECT_FALSE(rounding.Rounds()) << c.text;
    }
  }
}

TEST(SizeRounding, FractionsArePowersOfTwoOfAnInch) {
  // 1 is refused although it is a power of two, and so is 256, above the largest taken, 128.
  for (unsigned n : {2u, 4u, 8u, 16u, 32u, 64u, 128u})
    EXPECT_EQ(modelimport::FractionsFault(n, LengthUnit::kInch), "") << n;
  for (unsigned n : {0u, 1u, 3u, 12u, 256u})
    EXPECT_NE(modelimport::FractionsFault(n, LengthUnit::kInch), "") << n;
  // 32 is taken for inches above, so here the unit alone is the reason.
  EXPECT_EQ(modelimport::FractionsFault(32, LengthUnit::kMillimetre),
            "--fractions writes inches: it needs --units in (the sizes are in mm; --round rounds "
            "them to a step)");
}

}  // namespace
