/*
 * Table-driven checks of the text helpers behind the script runner and the plug-in listing:
 * splitting a line into words, turning UTF-8 into 8-bit host text, matching dialog labels, and
 * accepting and describing a plug-in. The fallible helpers return a bool and write a result or a
 * reason into caller-owned strings, so the tests check the flag and the text together. The loops
 * use EXPECT and stream the input, so a failing row is named and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "logic/plugin_info.h"
#include "logic/script_line.h"

namespace minihost {
namespace {

using Words = std::vector<std::string>;

// Spaces and tabs separate words, and quotes keep blanks and # as text. An unquoted # ends the
// line even inside a word, so Box02#x gives Box02. A backslash is an ordinary character, which
// lets Windows paths through. A quoted part joins the text that touches it, so "my dir"/a.txt is
// one word.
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
    // The leftover word proves that the output is replaced, not appended to; it matters most for
    // the rows that expect no words.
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

// An empty quoted word is fine as an argument, as in type 1022 "", but not in first place. Quoted
// blanks there are refused too, with a reason of their own.
TEST(SplitScriptLine, EmptyOrBlankCommandWordIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"\"", "the command word is empty"},
      {"\"\" Box01", "the command word is empty"},
      {"\" \t\" x", "the command word is blank"},
  };
  for (const auto& [line, why] : cases) {
    Words words{"stale"};
    std::string error;
    EXPECT_FALSE(SplitScriptLine(line, words, error)) << line;
    EXPECT_EQ(error, why) << line;
    // A refusal must clear the output as well, or a caller could act on the words of an earlier
    // line.
    EXPECT_TRUE(words.empty()) << line;
  }
}

// Each code point up to U+00FF becomes the one byte of the same value: c3 a9 is U+00E9 and gives
// e9, c2 80 is U+0080 and gives 80.
TEST(ScriptLineToHostText, Utf8BecomesTheHostsLatin1Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"select Box01", "select Box01"},
      {"select Caf\xc3\xa9", "select Caf\xe9"},
      {"type 1 \xc3\xbf\xc2\x80", "type 1 \xff\x80"},
      {"", ""},
  };
  for (const auto& [utf8, host] : cases) {
    std::string text = "stale";
    std::string error;
    EXPECT_TRUE(ScriptLineToHostText(utf8, text, error)) << utf8;
    EXPECT_EQ(text, host) << utf8;
  }
}

// The column counts characters from 1, not bytes: after "ab" and the two-byte U+00E9, the euro
// sign is column 4 although it starts at the fifth byte. A byte order mark is not skipped but
// refused like other characters above U+00FF.
TEST(ScriptLineToHostText, RefusesWhatIsNoUtf8OrBeyondLatin1) {
  const std::pair<std::string, std::string> cases[] = {
      {"select Caf\xe9", "column 11: the script is not UTF-8 text"},
      {"a\xc3", "column 2: the script is not UTF-8 text"},
      {"a\xc0\xaf", "column 2: the script is not UTF-8 text"},         // overlong '/'
      {"\xed\xa0\x80", "column 1: the script is not UTF-8 text"},      // a surrogate
      {"\xf4\x90\x80\x80", "column 1: the script is not UTF-8 text"},  // above U+10FFFF
      {"ab\xc3\xa9\xe2\x82\xac",
       "column 4: U+20AC is not in the host's 8-bit text (U+0000..U+00FF)"},
      {"\xef\xbb\xbfx", "column 1: U+FEFF is not in the host's 8-bit text (U+0000..U+00FF)"},
  };
  for (const auto& [utf8, why] : cases) {
    std::string text;
    std::string error;
    EXPECT_FALSE(ScriptLineToHostText(utf8, text, error)) << utf8;
    EXPECT_EQ(error, why) << utf8;
  }
}

// A single ampersand is dropped, even at the end, and a doubled one stands for one literal
// ampersand.
TEST(LabelText, AmpersandsTakenOut) {
  EXPECT_EQ(LabelText("&Save"), "Save");
  EXPECT_EQ(LabelText("Save && &Close"), "Save & Close");
  EXPECT_EQ(LabelText("Trailing&"), "Trailing");
}

// One trailing colon is taken off the label's text but not off the name, so "Data::" does not
// match "Data" and a name written with its colon never matches "Data:". An empty label names
// nothing, not even the empty name.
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

// The high word is the release and the next byte the interface: 0x0BB80700 is 3000 and 7. Both
// must match exactly, so releases 2999 and 4000 are refused, while the lowest byte is ignored, as
// 0x0BB807FF shows.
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

// Both ends of the range, 0 and 1000, are accepted. INT_MIN checks that the lowest int is refused
// and still printed correctly.
TEST(PluginInfo, ClassCountCheck) {
  for (int count : {0, 3, 1000}) {
    std::string why;
    EXPECT_TRUE(ClassCountAccepted(count, why)) << count;
    EXPECT_EQ(why, "");
  }
  const std::pair<int, const char*> refused[] = {
      {1001, "LibNumberClasses gives 1001; this host takes 0 to 1000 classes"},
      {1000000, "LibNumberClasses gives 1000000; this host takes 0 to 1000 classes"},
      {-1, "LibNumberClasses gives -1; this host takes 0 to 1000 classes"},
      {INT_MIN, "LibNumberClasses gives -2147483648; this host takes 0 to 1000 classes"},
  };
  for (const auto& [count, reason] : refused) {
    std::string why;
    EXPECT_FALSE(ClassCountAccepted(count, why)) << count;
    EXPECT_EQ(why, reason);
  }
}

TEST(PluginInfo, ListingLines) {
  EXPECT_EQ(PluginLine("Kitroll.dlu", "Kitroll Utility (x)", 0x0BB80700, 1),
            "Kitroll.dlu\tKitroll Utility (x)\tversion 0x0bb80700\tdefer 1");
  EXPECT_EQ(
      ClassLine("Kitroll", 0x633f0da7, 0x260827ca, 0x1020, "Quendel Utilities", 1),
      "\tclass\tKitroll\t(0x633f0da7, 0x260827ca)\tsuper 0x1020\tQuendel Utilities\tpublic 1");
  // Null texts become empty fields, so the number of tabs stays the same. The class ID is padded
  // to eight hex digits, the superclass is not.
  EXPECT_EQ(ClassLine(nullptr, 0, 0, 0, nullptr, 0),
            "\tclass\t\t(0x00000000, 0x00000000)\tsuper "
            "0x0\t\tpublic 0");
}

}  // namespace
}  // namespace minihost
