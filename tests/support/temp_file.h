#pragma once

#include <string>

namespace testsupport {

// A fresh path in the test's temporary folder, unique within the run; absolute, so that
// it can be typed into a file dialog.
std::string TempPath(const std::string& name);

// Writes `bytes` to `path` exactly, without text-mode translation.
void WriteBytes(const std::string& path, const std::string& bytes);

// The bytes of `path` exactly, without text-mode translation.
std::string ReadBytes(const std::string& path);

// "\r\n" where text mode translates line ends, "\n" elsewhere.
const char* TextNewline();

}  // namespace testsupport
