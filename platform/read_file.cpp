#include "read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include <sys/stat.h>

#include "file_error.h"

namespace platform {

namespace {

// "1 MB" where the size is whole megabytes, else its bytes.
std::string Size(std::size_t bytes) {
  constexpr std::size_t kMegabyte = 1 << 20;
  return bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB"
                                : std::to_string(bytes) + " bytes";
}

// Windows has no sockets among its files.
bool IsSocket([[maybe_unused]] unsigned mode) {
#ifdef S_ISSOCK
  return S_ISSOCK(mode);
#else
  return false;
#endif
}

// Whether `path` is a symbolic link (whose target is then missing); Windows has none that
// stat follows here.
bool IsLink([[maybe_unused]] const std::string& path) {
#ifdef S_ISLNK
  struct stat link;
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
#else
  return false;
#endif
}

}  // namespace

std::string NotAFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return IsLink(path) ? path + ": is a link to a missing file" : std::string();
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return {};
  const char* kind = S_ISFIFO(st.st_mode)   ? "a FIFO"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                     : IsSocket(st.st_mode) ? "a socket"
                                            : "a special file";
  return path + ": is " + kind + ", not a file";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes) {
  error = NotAFile(path);
  if (!error.empty()) return false;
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
        text.reserve(std::min(static_cast<std::size_t>(size), maxBytes));
      std::rewind(file);
    }
    char block[65536];
    std::size_t got = 0;
    // Counted as it is read, as a file may grow or say no size.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0 && text.size() <= maxBytes)
      text.append(block, got);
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
  if (text.size() > maxBytes) {
    error = path + ": larger than " + Size(maxBytes) + ", too large to read";
    return false;
  }
  bytes = std::move(text);
  return true;
}

}  // namespace platform
