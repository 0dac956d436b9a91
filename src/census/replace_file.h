#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a new file beside `path` through `write` (text mode) and puts it in place of
// `path` only when `write`, the flush and the close all succeeded. On any failure the new
// file is removed and `path` is left as it was; false then.
bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write);

// What a replacement may do besides: the programs over the scene (platform/) write bytes as
// they are and tell the user why a replacement failed.
struct FileReplacement {
  bool text = true;                // the C library's text mode, "\n" written as "\r\n"
  std::string* why = nullptr;      // when given: the failed step and the system's reason
  std::function<void()> replaced;  // runs once the new file has taken the old one's place
};
bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write,
                     const FileReplacement& how);
