#pragma once

#include <cstdio>
#include <functional>

// Writes a new file beside `path` through `write` (text mode) and puts it in place of
// `path` only when `write`, the flush and the close all succeeded. On any failure the new
// file is removed and `path` is left as it was; false then.
bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write);
