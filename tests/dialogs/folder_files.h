#pragma once

#include <set>
#include <string>

namespace testsupport {

// The names in `folder`, without "." and "..".
std::set<std::string> FolderNames(const std::string& folder);

// Removes `folder` with everything in it.
void RemoveTree(const std::string& folder);

// Writes `path` until its disk has no room left.
void FillDisk(const std::string& path);

}  // namespace testsupport
