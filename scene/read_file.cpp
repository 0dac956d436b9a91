#include "read_file.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "file_error.h"

namespace minihost {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": " + FileError(path, errno);
    return false;
  }
  std::string text;
  bool read = false;
  int readError = 0;
  try {
    // Room for the whole file at once: growing by doubling could hold twice its size. A
    // folder gives no size worth taking.
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long size = std::ftell(file);
      if (size > 0 && static_cast<unsigned long>(size) < text.max_size())
        text.reserve(static_cast<std::size_t>(size));
      std::rewind(file);
    }
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    // A folder opens on some systems and only fails when read.
    read = std::ferror(file) == 0;
    readError = errno;
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    error = path + ": too large to load (out of memory)";
    return false;
  }
  std::fclose(file);
  if (!read) {
    error = path + ": " + FileError(path, readError);
    return false;
  }
  bytes = std::move(text);
  return true;
}

}  // namespace minihost
