/*
 * Checks the version and class count that a plug-in reports, and formats the tab-separated lines
 * that list it and its classes. The functions share no state, and both checks write `why` only
 * when they return false.
 */
#include "plugin_info.h"

#include <cstdio>

namespace minihost {

namespace {

constexpr std::uint32_t kRelease = 3000;
constexpr std::uint32_t kInterface = 7;

std::string Hex8(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
  return buf;
}

// Adding a null pointer to a std::string is undefined, so a missing text becomes an empty column
// and the line keeps its tabs.
const char* OrEmpty(const char* text) {
  return text ? text : "";
}

}  // namespace

bool VersionAccepted(std::uint32_t version, std::string& why) {
  // The low 8 bits take no part in the check: 0x0BB80700 and 0x0BB807FF both split into release
  // 0x0BB8 = 3000 and interface 7.
  std::uint32_t release = version >> 16;
  std::uint32_t api = (version >> 8) & 0xFF;
  if (release == kRelease && api == kInterface) return true;
  why = "version " + Hex8(version) + " is release " + std::to_string(release) + ", interface " +
        std::to_string(api) + "; this host takes release 3000, interface 7";
  return false;
}

bool ClassCountAccepted(int count, std::string& why) {
  if (count >= 0 && count <= kMaxClasses) return true;
  why = "LibNumberClasses gives " + std::to_string(count) + "; this host takes 0 to " +
        std::to_string(kMaxClasses) + " classes";
  return false;
}

std::string PluginLine(const std::string& file, const char* description, std::uint32_t version,
                       std::uint32_t defer) {
  return file + "\t" + OrEmpty(description) + "\tversion " + Hex8(version) + "\tdefer " +
         std::to_string(defer);
}

std::string ClassLine(const char* className, std::uint32_t classA, std::uint32_t classB,
                      std::uint32_t superClass, const char* category, int isPublic) {
  // Unlike the class ids, this number is not padded with zeros.
  char super[16];
  std::snprintf(super, sizeof super, "0x%x", static_cast<unsigned>(superClass));
  return std::string("\tclass\t") + OrEmpty(className) + "\t(" + Hex8(classA) + ", " +
         Hex8(classB) + ")\tsuper " + super + "\t" + OrEmpty(category) + "\tpublic " +
         std::to_string(isPublic);
}

}  // namespace minihost
