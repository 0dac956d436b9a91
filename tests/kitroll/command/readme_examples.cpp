#include "readme_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "run_kitroll.h"

namespace kitroll_test {

namespace {

const std::string kTop = std::string(KIT_SAMPLES_DIR) + "/..";

struct Example {
  std::vector<std::string> args;
  std::string output;
  std::string err;  // the lines shown that start "kitroll: ", which stderr has
  int exitCode = 0;  // a last line "(exit code N...)" shows another
};

const std::string kPrompt = "    $ build/release/bin/kitroll ";

std::vector<Example> ReadmeExamples(const std::string& heading) {
  std::istringstream readme(ReadBytes(kTop + "/README.md"));
  std::vector<Example> examples;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == heading;
    if (!inSection || line.rfind(kPrompt, 0) != 0) continue;
    std::string command = line.substr(kPrompt.size());
    while (!command.empty() && command.back() == '\\' && std::getline(readme, line))
      command = command.substr(0, command.size() - 1) + line.substr(line.find_first_not_of(' '));
    Example example;
    std::istringstream words(command);
    for (std::string word; words >> word;) example.args.push_back(word);
    while (std::getline(readme, line) && !line.empty()) {
      std::string shown = line.substr(std::min<std::size_t>(4, line.size()));
      for (std::size_t at; (at = shown.find(" | ")) != std::string::npos;)
        shown.replace(at, 3, "\t");
      const std::string exitCode = "(exit code ";
      if (shown.rfind(exitCode, 0) == 0) {
        example.exitCode = std::atoi(shown.c_str() + exitCode.size());
        continue;
      }
      (shown.rfind("kitroll: ", 0) == 0 ? example.err : example.output) += shown + "\n";
    }
    examples.push_back(example);
  }
  return examples;
}

}  // namespace

std::vector<std::string> ReadmeSectionsWithExamples() {
  std::istringstream readme(ReadBytes(kTop + "/README.md"));
  std::vector<std::string> sections;
  std::string heading;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) heading = line;
    if (line.rfind(kPrompt, 0) == 0 && (sections.empty() || sections.back() != heading))
      sections.push_back(heading);
  }
  return sections;
}

void ExpectReadmeExamples(const std::string& heading, std::size_t least) {
  const std::vector<Example> examples = ReadmeExamples(heading);
  ASSERT_GE(examples.size(), least) << heading;
  for (const Example& example : examples) {
    std::string shown;
    for (const std::string& arg : example.args) shown += " " + arg;
    SCOPED_TRACE("kitroll" + shown);
    RunOptions inTheTop;
    inTheTop.folder = kTop;
    const RunResult r = RunKitroll(example.args, inTheTop);
    EXPECT_EQ(r.exitCode, example.exitCode) << r.err;
    EXPECT_EQ(r.err, example.err);
    std::string out = r.out;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(out, example.output);
  }
}

}  // namespace kitroll_test
