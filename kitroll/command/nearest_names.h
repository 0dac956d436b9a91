#pragma once

// The known names nearest to a misspelt one, to suggest in a message.

#include <cstddef>
#include <string>
#include <vector>

namespace kitroll {

// The edits that turn `a` into `b`: characters inserted, deleted, replaced, or two
// neighbours swapped (optimal string alignment); ASCII letters compared without case.
std::size_t EditDistance(const std::string& a, const std::string& b);

// The names of `known` nearest to `wrong`, in their order there, each once whatever its
// case (as first met), when they are near enough
// to be a slip: at most a third of `wrong`'s characters edited (up to 3), none for a name of
// fewer than three. Empty when none is.
std::vector<std::string> NearestNames(const std::string& wrong,
                                      const std::vector<std::string>& known);

// "; did you mean --columns?", "; did you mean \"Material\" or \"Materials\"?", each name
// as `quote` quotes it; empty when `nearest` is.
std::string DidYouMean(const std::vector<std::string>& nearest, const std::string& quote = "");

}  // namespace kitroll
