#pragma once

#include <string>

namespace minihost {

// The reserved DOS device name (AUX, CON, NUL, PRN, COM1..COM9, LPT1..LPT9, any case) that
// the last component of `path` stands for in Windows, as written there; empty when it names
// an ordinary file. Windows takes a device name followed by an extension ("Aux.tar.gz"), by
// spaces, dots or colons ("nul. ", "con .json") as the device itself, and the Latin-1
// superscripts 1, 2 and 3 as digits of COM and LPT.
std::string ReservedDeviceName(const std::string& path);

// "PATH: cannot be used: "aux" is a reserved device name in Windows" when `path` names a
// device (ReservedDeviceName); empty when it names an ordinary file.
std::string DeviceNameRefusal(const std::string& path);

}  // namespace minihost
