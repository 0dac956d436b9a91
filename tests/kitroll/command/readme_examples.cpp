#include "readme_examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <glob.h>

#include "run_kitroll.h"

namespace kitroll_test {

namespace {

const std::string kTop = std::string(KIT_SAMPLES_DIR) + "/..";

struct Example {
  std::vector<std::string> args;
  bool shown = true;  // false: a command that the README gives without its output
  std::string output;
  std::string err;   // the lines shown that start "kitroll: ", which stderr has
  int exitCode = 0;  // a last line "(exit code N...)" shows another
};

const std::string kCommand = "    build/release/bin/kitroll ";
const std::string kPrompt = "    $ build/release/bin/kitroll ";

// The words of `command`, up to a comment, each pattern (a word with a *) as the paths that
// it matches in the top folder.
std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> args;
  std::istringstream words(command);
  for (std::string word; words >> word && word[0] != '#';) {
    glob_t found;
    if (word.find('*') == std::string::npos || glob(word.c_str(), 0, nullptr, &found) != 0) {
      args.push_back(word);
      continue;
    }
    for (std::size_t i = 0; i < found.gl_pathc; ++i) args.push_back(found.gl_pathv[i]);
    globfree(&found);
  }
  return args;
}

std::vector<Example> ReadmeExamples(const std::string& heading) {
  std::istringstream readme(ReadBytes(kTop + "/README.md"));
  std::vector<Example> examples;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == heading;
    const bool prompted = line.rfind(kPrompt, 0) == 0;
    if (!inSection || (!prompted && line.rfind(kCommand, 0) != 0)) continue;
    std::string command = line.substr((prompted ? kPrompt : kCommand).size());
    while (!command.empty() && command.back() == '\\' && std::getline(readme, line))
      command = command.substr(0, command.size() - 1) + line.substr(line.find_first_not_of(' '));
    Example example;
    example.args = Words(command);
    example.shown = prompted;
    while (prompted && std::getline(readme, line) && !line.empty()) {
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

// A command given without its output: it ends with exit code 0, says on stderr only what
// kitroll says, and writes its -o file, which goes to `folder` rather than the top folder.
void ExpectCommandRuns(std::vector<std::string> args, const std::string& folder) {
  std::string output;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "-o") output = args[i + 1] = folder + "/" + args[i + 1];
  RunOptions inTheTop;
  inTheTop.folder = kTop;
  const RunResult r = RunKitroll(args, inTheTop);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::istringstream err(r.err);
  for (std::string line; std::getline(err, line);)
    EXPECT_EQ(line.rfind("kitroll: ", 0), 0u) << line;
  if (!output.empty()) {
    EXPECT_FALSE(ReadBytes(output).empty()) << output;
  }
}

}  // namespace

std::vector<std::string> ReadmeSectionsWithExamples() {
  std::istringstream readme(ReadBytes(kTop + "/README.md"));
  std::vector<std::string> sections;
  std::string heading;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("## ", 0) == 0) heading = line;
    const bool example = line.rfind(kPrompt, 0) == 0 || line.rfind(kCommand, 0) == 0;
    if (example && (sections.empty() || sections.back() != heading)) sections.push_back(heading);
  }
  return sections;
}

void ExpectReadmeExamples(const std::string& heading, std::size_t least) {
  const std::vector<Example> examples = ReadmeExamples(heading);
  ASSERT_GE(std::count_if(examples.begin(), examples.end(),
                          [](const Example& example) { return example.shown; }),
            static_cast<std::ptrdiff_t>(least))
      << heading;
  const TempFolder outputs;
  for (const Example& example : examples) {
    std::string shown;
    for (const std::string& arg : example.args) shown += " " + arg;
    SCOPED_TRACE("kitroll" + shown);
    if (!example.shown) {
      ExpectCommandRuns(example.args, outputs.Path());
      continue;
    }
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
