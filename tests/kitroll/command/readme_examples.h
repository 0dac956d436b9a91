#pragma once

// The README's examples of one section, run as they are written.

#include <cstddef>
#include <string>

namespace kitroll_test {

// Runs each "$ build/release/bin/kitroll ..." line of the README's section `heading` (its
// "## " line; a command continued by a trailing backslash) in the repository's top folder,
// and expects what the lines after it show, up to an empty one, a bar standing for a tab in
// TSV, with nothing on stderr and exit code 0. The section must show `least` of them.
void ExpectReadmeExamples(const std::string& heading, std::size_t least);

}  // namespace kitroll_test
