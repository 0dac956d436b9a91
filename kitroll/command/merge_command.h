#pragma once

#include "arguments.h"

namespace kitroll {

// Runs `kitroll merge CENSUS.json...` and returns its exit code; messages go to stderr.
int RunMerge(const CensusArguments& args);

}  // namespace kitroll
