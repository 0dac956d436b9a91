#pragma once

#include "arguments.h"

namespace kitroll {

// A part matched stock of its material but fits on none of it; the rest was cut and written.
constexpr int kExitNotCut = 3;

// Runs `kitroll cut` and returns its exit code; messages go to stderr, one line each.
int RunCut(const CensusArguments& args);

}  // namespace kitroll
