#include "uidrive/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace uidrive {

namespace {

// Keeps the reason of the first step that failed.
bool Step(bool done, int& why) {
  if (!done && why == 0) why = errno != 0 ? errno : EIO;
  return done;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
  int why = 0;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = Step(file != nullptr, why);
  if (ok) {
    ok = Step(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), why);
    // Wine's msvcrt can report a failed final flush as a good close: flush and ask first.
    ok = Step(std::fflush(file) == 0, why) && ok;
    ok = Step(!std::ferror(file), why) && ok;
    ok = Step(std::fclose(file) == 0, why) && ok;
  }
  if (!ok && error) *error = "cannot write " + path + ": " + std::strerror(why);
  return ok;
}

}  // namespace uidrive
