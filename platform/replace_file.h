#pragma once

#include <functional>
#include <string>

namespace platform {

// Replaces the file `path` with `bytes` so that no failure can cost the old file: the
// bytes go to a new file beside it, created exclusively under an unpredictable name (a
// planted file or link there is never opened), every write and the flush to disk are
// checked, and only then is the new file renamed over `path`. A link at `path` is
// replaced, never written through; a device, FIFO or socket there is refused. On failure the
// temporary file is removed, `path` is left byte for byte as it was and `why` holds the failed step
// and the system's reason. On POSIX the new file keeps the owner and mode of the file it replaces,
// and a signal that ends the process (signal_end.h) removes the temporary file as well. `replaced`,
// when given, runs as the new file takes the old one's place, in one step with it as far as such a
// signal goes.
bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why,
                     const std::function<void()>& replaced = {});

// POSIX only (on Windows the module's own replacement names its file): a fresh
// unpredictable name for a temporary file in the folder of `path`.
std::string TemporaryNameBeside(const std::string& path);

}  // namespace platform
