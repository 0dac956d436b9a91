#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/plugin_info.h"
#include "logic/script_line.h"

namespace minihost {
namespace {

using Words = std::vector<std::string>;

TEST(SplitScriptLine, Words) {
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"", {}},
      {"   # only a comment", {}},
      {"press Save", {"press", "Save"}},
      {"  press\t\"Select Parts\"  ", {"press", "Select Parts"}},
      {"type 1022 \"\"", {"type", "1022", ""}},
      {"type 1022 \"a # b\" # tail", {"type", "1022", "a # b"}},
      {"open C:\\scenes\\a.json", {"open", "C:\\scenes\\a.json"}},
      {"pick Box01 Box02#x", {"pick", "Box01", "Box02"}},
      {"file \"my dir\"/a.txt", {"file", "my dir/a.txt"}},
  };
  for (const Case& c : cases) {
    Words words{"stale"};
    std::string error;
    EXPECT_TRUE(SplitScriptLine(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
}

TEST(SplitScriptLine, UnterminatedQuoteIsRefused) {
  Words words;
  std::string error;
  EXPECT_FALSE(SplitScriptLine("press \"Select Parts", words, error));
  EXPECT_EQ(error, "unterminated quote");
  EXPECT_TRUE(words.empty());
}

TEST(LabelText, AmpersandsTakenOut) {
  EXPECT_EQ(LabelText("&Save"), "Save");
  EXPECT_EQ(LabelText("Save && &Close"), "Save & Close");
  EXPECT_EQ(LabelText("Trailing&"), "Trailing");
}

TEST(StaticLabelNames, WithoutColonAmpersandsOrCase) {
  struct Case {
    const char* text;
    const char* name;
    bool names;
  };
  const Case cases[] = {{"Attributes:", "Attributes", true},
                        {"Data:", "data", true},
                        {"&Data:", "DATA", true},
                        {"Data", "Data", true},
                        {"Data:", "Data:", false},
                        {"Data::", "Data", false},
                        {"Data:", "Dat", false},
                        {"", "", false},
                        {"Attributes:", "Data", false}};
  for (const Case& c : cases)
    EXPECT_EQ(StaticLabelNames(c.text, c.name), c.names) << c.text << " / " << c.name;
}

TEST(PluginInfo, VersionCheck) {
  struct Case {
    std::uint32_t version;
    bool accepted;
  };
  const Case cases[] = {{0x0BB80700, true},  {0x0BB807FF, true},  {0x0BB80600, false},
                        {0x0BB70700, false}, {0x0FA00700, false}, {0, false}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(VersionAccepted(c.version, why), c.accepted) << std::hex << c.version;
    EXPECT_EQ(why.empty(), c.accepted);
  }
  std::string why;
  VersionAccepted(0x0BB80600, why);
  EXPECT_EQ(why,
            "version 0x0bb80600 is release 3000, interface 6; this host takes release 3000, "
            "interface 7");
}

TEST(PluginInfo, ListingLines) {
  EXPECT_EQ(PluginLine("Kitroll.dlu", "Kitroll Utility (x)", 0x0BB80700, 1),
            "Kitroll.dlu\tKitroll Utility (x)\tversion 0x0bb80700\tdefer 1");
  EXPECT_EQ(
      ClassLine("Kitroll", 0x633f0da7, 0x260827ca, 0x1020, "Quendel Utilities", 1),
      "\tclass\tKitroll\t(0x633f0da7, 0x260827ca)\tsuper 0x1020\tQuendel Utilities\tpublic 1");
  EXPECT_EQ(ClassLine(nullptr, 0, 0, 0, nullptr, 0),
            "\tclass\t\t(0x00000000, 0x00000000)\tsuper "
            "0x0\t\tpublic 0");
}

}  // namespace
}  // namespace minihost
