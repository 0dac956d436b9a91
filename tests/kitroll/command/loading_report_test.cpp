// What the loading says as the inputs load, in their order however they finish.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loading_report.h"

namespace {

struct Loading {
  kitroll::ExpandedInputs expanded;
  std::vector<kitroll::LoadedInput> loaded;
};

// a.obj, the folder w (b.obj, c.xml that no reader recognised, and a subfolder that cannot
// be read), d.obj; a and d are refused.
Loading Inputs() {
  Loading l;
  l.expanded.inputs = {{"a.obj", false, false},
                       {"w/b.obj", false, true},
                       {"w/c.xml", false, true},
                       {"d.obj", false, false}};
  l.expanded.folders = {{"w", 1, 2, 1, {{"w/secret", "cannot be read: Permission denied"}}}};
  l.loaded.resize(4);
  l.loaded[0].error = "a.obj: does not exist";
  l.loaded[1].loaded = true;
  l.loaded[1].warnings = {"w/b.obj: a warning"};
  l.loaded[2].notModel = true;
  l.loaded[3].error = "d.obj: cannot be imported: broken";
  return l;
}

std::string LastLine(const std::string& text) {
  if (text.size() < 2) return text;
  const std::size_t before = text.rfind('\n', text.size() - 2);
  return before == std::string::npos ? text : text.substr(before + 1);
}

}  // namespace

TEST(KitrollLoadingReport, EachInputIsSaidOnceAllBeforeItAreDone) {
  Loading l = Inputs();
  kitroll::Progress progress(4);
  kitroll::LoadingReporter reporter(l.expanded, l.loaded, progress);
  struct Step {
    std::size_t done;
    std::string says;
  };
  const Step steps[] = {
      {3, ""},  // a is not done yet
      {1, ""},
      {0,
       "kitroll: a.obj: does not exist\n"
       "kitroll: w/secret: cannot be read: Permission denied\n"
       "kitroll: w/b.obj: a warning\n"},
      {2,
       "kitroll: w: 2 files skipped: no model format\n"
       "kitroll: d.obj: cannot be imported: broken\n"},
  };
  for (const Step& step : steps) {
    testing::internal::CaptureStderr();
    reporter.Done(step.done);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), step.says) << step.done;
  }
  testing::internal::CaptureStderr();
  const kitroll::LoadingReport report = reporter.Finish();
  // The files that no reader recognised are no inputs counted.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kitroll: 2 of 3 inputs and 1 folder refused\n");
  EXPECT_FALSE(report.all);
  EXPECT_EQ(report.loaded, 1u);
  ASSERT_EQ(report.refused.size(), 3u);
  EXPECT_EQ(report.refused[0].path, "a.obj");
  EXPECT_EQ(report.refused[0].reason, "does not exist");
  EXPECT_EQ(report.refused[1].path, "w/secret");
  EXPECT_EQ(report.refused[2].path, "d.obj");
  EXPECT_EQ(report.refused[2].reason, "cannot be imported: broken");
}

TEST(KitrollLoadingReport, TheRefusalsAreCountedWhereMoreThanOneInputWasGiven) {
  struct Case {
    std::vector<kitroll::Input> inputs;
    std::vector<bool> refused;
    std::string last;  // the last line said
    std::vector<kitroll::WalkedFolder> folders = {};
  };
  const std::vector<Case> cases{
      {{{"a.obj", false, false}}, {true}, "kitroll: a.obj: refused\n"},
      {{{"a.obj", false, false}, {"b.obj", false, false}},
       {true, false},
       "kitroll: 1 of 2 inputs refused\n"},
      {{{"a.obj", false, false}, {"b.obj", false, false}}, {false, false}, ""},
      {{{"a.obj", false, false}, {"b.obj", false, false}, {"c.obj", false, false}},
       {true, false, true},
       "kitroll: 2 of 3 inputs refused\n"},
      // One folder walked.
      {{{"w/a.obj", false, true}, {"w/b.obj", false, true}},
       {true, false},
       "kitroll: 1 of 2 inputs refused\n",
       {{"w", 0, 2, 0, {}}}},
  };
  for (const Case& c : cases) {
    kitroll::ExpandedInputs expanded;
    expanded.inputs = c.inputs;
    expanded.folders = c.folders;
    std::vector<kitroll::LoadedInput> loaded(c.inputs.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      loaded[i].loaded = !c.refused[i];
      loaded[i].error = c.inputs[i].path + ": refused";
    }
    kitroll::Progress progress(loaded.size());
    kitroll::LoadingReporter reporter(expanded, loaded, progress);
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i < loaded.size(); ++i) reporter.Done(i);
    reporter.Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastLine(err), c.last) << err;
  }
}

TEST(KitrollLoadingReport, TheCountNamesInputsAndFolders) {
  EXPECT_EQ(kitroll::RefusedLine(3, 120, 0), "3 of 120 inputs refused");
  EXPECT_EQ(kitroll::RefusedLine(3, 120, 1), "3 of 120 inputs and 1 folder refused");
  EXPECT_EQ(kitroll::RefusedLine(1, 2, 2), "1 of 2 inputs and 2 folders refused");
  EXPECT_EQ(kitroll::RefusedLine(0, 5, 1), "1 folder refused");
}
