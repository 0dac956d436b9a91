#pragma once

#include "arguments.h"

namespace kitroll {

// Runs `kitroll diff OLD NEW` and returns its exit code: 0 the same, 1 they differ, 2 bad
// arguments, 3 the output not written, 4 an input unreadable; messages go to stderr.
int RunDiff(const CensusArguments& args);

}  // namespace kitroll
