#include "logic/device_name.h"

#include <cctype>

namespace minihost {

namespace {

bool SameLetters(const std::string& name, const char* upper) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != upper[i]) return false;
  return true;
}

// '1'..'9' and the Latin-1 superscripts one, two and three, which Windows counts as digits.
bool DeviceDigit(char c) {
  return (c >= '1' && c <= '9') || c == '\xB9' || c == '\xB2' || c == '\xB3';
}

bool IsDevice(const std::string& name) {
  if (name.size() == 3)
    return SameLetters(name, "AUX") || SameLetters(name, "CON") || SameLetters(name, "NUL") ||
           SameLetters(name, "PRN");
  if (name.size() == 4)
    return (SameLetters(name, "COM") || SameLetters(name, "LPT")) && DeviceDigit(name[3]);
  return false;
}

}  // namespace

std::string ReservedDeviceName(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == ':') --end;
  // The last component starts after a separator, or after a colon that does not stand
  // before an extension, as the drive of "c:nul" does and that of "nul:.txt" does not.
  std::size_t start = end;
  while (start > 0) {
    char c = path[start - 1];
    if (c == '\\' || c == '/') break;
    if (c == ':' && path[start] != '.') break;
    --start;
  }
  std::string name = path.substr(start, end - start);
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return IsDevice(name) ? name : "";
}

std::string DeviceNameRefusal(const std::string& path) {
  std::string device = ReservedDeviceName(path);
  if (device.empty()) return "";
  return path + ": cannot be used: \"" + device + "\" is a reserved device name in Windows";
}

}  // namespace minihost
