#pragma once

// POSIX only: where a program's output goes: stdout, one of the process's own descriptors
// or a device or FIFO written in place, or a file replaced whole so that no failure costs
// the old one.

#include <string>
#include <vector>

namespace platform {

// A file that the output must not replace, with what it is to the user.
struct KeptFile {
  std::string path;
  std::string role;  // "one of the inputs", "the attribute file"
};

// Empty when the output may be written to `target`; else one line naming the target and
// why not: it is one of `kept` (by file identity, also through links), a folder, a link
// to nothing, in a folder that does not exist, or it names a descriptor (/dev/fd/N) that
// is not open for writing.
std::string RefusedTarget(const std::string& target, const std::vector<KeptFile>& kept);

// Writes `bytes` to `target` (stdout when empty); false with `error` naming the target,
// the failed step and the reason. A name of one of this process's descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written through that descriptor, where it
// stands or at the end where it appends; a regular file is replaced whole, the file a link
// names in its place, and once it is, a signal no longer ends the process (signal_end.h:
// the process ends with its own exit code); a character device or FIFO is opened and
// written to.
bool WriteOutput(const std::string& target, const std::string& bytes, std::string& error);

}  // namespace platform
