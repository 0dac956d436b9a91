#include "attrib_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kitroll {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadAll(const std::string& path, std::string& bytes, std::string& error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = path + (errno == ENOENT ? std::string(": no such file")
                                    : std::string(": cannot be read: ") + std::strerror(errno));
    return false;
  }
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) != 0) bytes.append(buffer, n);
  if (std::ferror(file.get())) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string WindowsTextMode(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

bool ReadAttribFileAsModule(const std::string& path, AttribTable& table, std::string& error) {
  std::string bytes;
  if (!ReadAll(path, bytes, error)) return false;
  std::string text = WindowsTextMode(bytes);
  // An empty stream holds no definition, and fmemopen need not take a size of 0.
  if (text.empty()) return true;
  File stream(fmemopen(text.data(), text.size(), "r"));
  if (!stream) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  ReadAttribFile(stream.get(), table);
  return true;
}

}  // namespace kitroll
