#pragma once

#include "arguments.h"

namespace kitroll {

// Runs `kitroll census` and returns its exit code; messages go to stderr, one line each.
int RunCensus(const CensusArguments& args);

}  // namespace kitroll
