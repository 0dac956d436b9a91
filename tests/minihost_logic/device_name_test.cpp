#include <gtest/gtest.h>

#include <string>

#include "logic/device_name.h"

namespace minihost {
namespace {

struct NameCase {
  const char* path;
  const char* device;  // empty: an ordinary file
};

// What Windows takes for a device: the name before the first dot, without the spaces
// after it, in any case and anywhere; the last component alone counts.
const NameCase kNames[] = {
    {"aux", "aux"},
    {"AUX.json", "AUX"},
    {"Aux.tar.gz", "Aux"},
    {"aux.", "aux"},
    {"aux. . ", "aux"},
    {"aux  ", "aux"},
    {"con .json", "con"},
    {"nul", "nul"},
    {"Prn.mhs", "Prn"},
    {"com1", "com1"},
    {"COM9.txt", "COM9"},
    {"lpt1", "lpt1"},
    {"lpt9.txt", "lpt9"},
    {"com\xB9.json", "com\xB9"},
    {"LPT\xB2", "LPT\xB2"},
    {"lpt\xB3.txt", "lpt\xB3"},
    {"C:\\scenes\\aux.json", "aux"},
    {"scenes/con.json", "con"},
    {"c:nul", "nul"},
    {"nul:", "nul"},
    {"PRN:.txt", "PRN"},
    {"com0", ""},
    {"lpt0.txt", ""},
    {"com10", ""},
    {"lpt10.txt", ""},
    {"com", ""},
    {"com\xB4", ""},
    {"auxiliary.json", ""},
    {"console.mhs", ""},
    {"nul0", ""},
    {"xaux", ""},
    {" aux.json", ""},
    {"_con.json", ""},
    {"aux\\scene.json", ""},
    {"C:\\nul\\scene.json", ""},
    {".aux", ""},
    {"", ""},
    {"scene.json", ""},
};

TEST(ReservedDeviceName, FollowsWhatWindowsTakesForADevice) {
  for (const NameCase& c : kNames) EXPECT_EQ(ReservedDeviceName(c.path), c.device) << c.path;
}

TEST(DeviceNameRefusal, NamesThePathAndTheDevice) {
  EXPECT_EQ(DeviceNameRefusal("dir\\AUX.json"),
            "dir\\AUX.json: cannot be used: \"AUX\" is a reserved device name in Windows");
  EXPECT_EQ(DeviceNameRefusal("auxiliary.json"), "");
}

}  // namespace
}  // namespace minihost
