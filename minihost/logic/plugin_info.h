#pragma once

// What the host checks and prints about a plug-in, apart from loading it.

#include <cstdint>
#include <string>

namespace minihost {

// True when LibVersion names host release 3000 and interface 7; otherwise false with the
// reason.
bool VersionAccepted(std::uint32_t version, std::string& why);

// The most classes a plug-in may have: a bound, so that a broken module cannot make the
// host loop.
constexpr int kMaxClasses = 1000;

// True when LibNumberClasses gave 0..kMaxClasses; otherwise false with the reason.
bool ClassCountAccepted(int count, std::string& why);

// The --list-plugins lines, without the newline.
std::string PluginLine(const std::string& file, const char* description, std::uint32_t version,
                       std::uint32_t defer);
std::string ClassLine(const char* className, std::uint32_t classA, std::uint32_t classB,
                      std::uint32_t superClass, const char* category, int isPublic);

}  // namespace minihost
