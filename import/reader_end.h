#pragma once

// Why a model reader process ended without an answer, in words for the refusal.

#include <string>

#include "model_import.h"

namespace modelimport {

struct ReaderEnd {
  bool timedOut = false;    // killed for the time limit
  int signal = 0;           // the signal that ended it, or 0 when it exited
  int exitCode = 0;         // when it exited
  std::string diagnostics;  // the start of what it wrote on stderr
};

// The reason after "FILE: cannot be imported: ", e.g. "the reader crashed (segmentation
// fault)". Sanitizer builds report running out of memory on stderr, and a memory fault
// there as an exit code.
std::string ReaderEndReason(const ReaderEnd& end, const ImportLimits& limits);

// The reason for a reader that ran out of memory.
std::string OutOfMemoryReason(const ImportLimits& limits);

}  // namespace modelimport
