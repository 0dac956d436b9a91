#pragma once

// The README's examples of one section, run as they are written.

#include <cstddef>
#include <string>
#include <vector>

namespace kitroll_test {

// Runs each "$ build/release/bin/kitroll ..." line of the README's section `heading` (its
// "## " line; a command continued by a trailing backslash) in the repository's top folder,
// and expects what the lines after it show, up to an empty one, a bar standing for a tab in
// TSV: on stdout, on stderr the lines that start "kitroll: " (nothing else), and exit code 0,
// or N where the last line is "(exit code N...)". The section must show `least` of them.
// A command that the section gives without the "$ " and its output must end with exit code
// 0, say only kitroll's lines on stderr and write its -o file (into a folder of the test's).
void ExpectReadmeExamples(const std::string& heading, std::size_t least);

// The "## " lines of the README's sections that show such examples, in their order.
std::vector<std::string> ReadmeSectionsWithExamples();

}  // namespace kitroll_test
