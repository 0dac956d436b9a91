#include "attrib_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "scene/host_text.h"

namespace minihost {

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

bool ColumnsTable(const std::string& list, AttribTable& table, std::string& error) {
  AttribTable columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string given = list.substr(start, comma - start);
    const std::string name = HostName(given);
    const bool word = std::none_of(given.begin(), given.end(), [](char c) {
      return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
    });
    if (name.empty() || name.size() > kMaxColumnName || !word) {
      error = "--columns: \"" + given + "\" is no column name (one word of at most " +
              std::to_string(kMaxColumnName) + " characters)";
      return false;
    }
    columns.push_back({name, static_cast<std::int32_t>(columns.size() + 1)});
    if (comma == list.size()) break;
    start = comma + 1;
  }
  table = std::move(columns);
  return true;
}

std::string AttribFileText(const AttribTable& table) {
  std::string text;
  for (const AttribDef& def : table) text += std::to_string(def.id) + " " + def.name + "\r\n";
  return text;
}

}  // namespace minihost
