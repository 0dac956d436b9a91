#include "readme_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "run_kitroll.h"

namespace kitroll_test {

namespace {

const std::string kTop = std::string(KIT_SAMPLES_DIR) + "/..";

struct Example {
  std::vector<std::string> args;
  std::string output;
  std::string said;  // its lines that start with "kitroll: ", which it says on stderr
};

std::vector<Example> ReadmeExamples(const std::string& heading) {
  std::istringstream readme(ReadBytes(kTop + "/README.md"));
  std::vector<Example> examples;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == heading;
    const std::string prompt = "    $ build/release/bin/kitroll ";
    if (!inSection || line.rfind(prompt, 0) != 0) continue;
    std::string command = line.substr(prompt.size());
    while (!command.empty() && command.back() == '\\' && std::getline(readme, line))
      command = command.substr(0, command.size() - 1) + line.substr(line.find_first_not_of(' '));
    Example example;
    std::istringstream words(command);
    for (std::string word; words >> word;) example.args.push_back(word);
    while (std::getline(readme, line) && !line.empty()) {
      std::string shown = line.substr(std::min<std::size_t>(4, line.size()));
      if (shown.rfind("kitroll: ", 0) == 0) {
        example.said += shown + "\n";
        continue;
      }
      for (std::size_t at; (at = shown.find(" | ")) != std::string::npos;)
        shown.replace(at, 3, "\t");
      example.output += shown + "\n";
    }
    examples.push_back(example);
  }
  return examples;
}

}  // namespace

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
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, example.said);
    std::string out = r.out;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(out, example.output);
  }
}

}  // namespace kitroll_test
