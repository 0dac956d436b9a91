/*
 * Tests ReadAttribFile by writing exact bytes to a temporary file, reading them into a table and
 * comparing ids and names in order. The cases pin down how a line is cut into pieces of at most 62
 * characters, each giving at most one definition.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "temp_file.h"

namespace {

using Defs = std::vector<std::pair<std::int32_t, std::string>>;

// Reads the bytes back through a text-mode stream, as the loader opens attribute files.
Defs ReadFileOf(const std::string& bytes, AttribTable table = {}) {
  std::string path = testsupport::TempPath("attribs.att");
  testsupport::WriteBytes(path, bytes);
  std::FILE* file = std::fopen(path.c_str(), "r");
  EXPECT_NE(file, nullptr);
  // EXPECT_NE records the failure but does not stop, so the null stream must be kept from the
  // reader here.
  if (file == nullptr) return {};
  ReadAttribFile(file, table);
  std::fclose(file);
  std::remove(path.c_str());
  Defs defs;
  for (const AttribDef& d : table) defs.emplace_back(d.id, d.name);
  return defs;
}

// `n` characters of filler that match nothing and end no word.
std::string Filler(std::size_t n) {
  // The leading space closes the word in front, so "5 First" keeps its name. n must be at least 1,
  // because n - 1 wraps at zero.
  return " " + std::string(n - 1, '.');
}

struct FileCase {
  const char* what;
  std::string bytes;
  Defs expected;
};

class AttribFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AttribFile, GivesTheTableOfItsPieces) {
  EXPECT_EQ(ReadFileOf(GetParam().bytes), GetParam().expected) << GetParam().what;
}

// Filler lengths place text at piece borders: "5 First" is 7 characters, so Filler(55) fills the
// piece to 62 and "9 Second" opens the next. With Filler(54) the "1" of "12" is the 62nd character
// and the next piece reads 2. Cases with a NUL inside pass an explicit length, as the constructor
// would otherwise stop at the NUL; the literal is split after "\0" because "\012" would be one
// octal escape.
const FileCase kFiles[] = {
    {"every example, and lines that match nothing",
     "12 Material\n  7   Colour code\n3Weight\n-40 Scale\nNotes\n42\n\n   \n",
     {{12, "Material"}, {7, "Colour"}, {3, "Weight"}, {-40, "Scale"}}},
    {"empty file", "", {}},
    {"no final newline", "1 A\n2 B", {{1, "A"}, {2, "B"}}},
    {"CR LF line ends", "1 A\r\n2 B\r\n", {{1, "A"}, {2, "B"}}},
    {"CR alone ends no line: one piece", "1 A\r2 B\r3 C\r", {{1, "A"}}},
    {"repeats stay separate entries",
     "5 Size\n5 Mass\n6 Size\n",
     {{5, "Size"}, {5, "Mass"}, {6, "Size"}}},
    {"six and seven digits split into id and word",
     "123456 Name\n1234567\n",
     {{12345, "6"}, {12345, "67"}}},
    {"signs without digits", "- 5 A\n+\n-\n+-3 B\n", {}},
    {"a 100-character line whose 63rd character starts a definition",
     "5 First" + Filler(55) + "9 Second" + Filler(30) + "\n",
     {{5, "First"}, {9, "Second"}}},
    {"a 100-character line whose 63rd character is not a number",
     "5 First" + Filler(93) + "\n",
     {{5, "First"}}},
    {"the second piece of a long line takes up mid-number",
     "5 First" + Filler(54) + "12 Split\n",
     {{5, "First"}, {2, "Split"}}},
    {"62 characters and the newline: the newline alone is the next piece",
     "5 First" + Filler(55) + "\n7 Next\n",
     {{5, "First"}, {7, "Next"}}},
    {"a 200-character line gives four pieces",
     Filler(62) + "1 B" + Filler(59) + "2 C" + Filler(59) + "3 D" + Filler(11) + "\n",
     {{1, "B"}, {2, "C"}, {3, "D"}}},
    {"a NUL ends the piece's text early",
     std::string("12 Ma\0terial\n7 Next\n", 20),
     {{12, "Ma"}, {7, "Next"}}},
    {"a NUL first hides the whole piece",
     std::string("\0"
                 "12 Hidden\n7 Next\n",
                 18),
     {{7, "Next"}}},
    {"NUL bytes still count toward the 62",
     std::string(1, '\0') + Filler(61) + "7 Tail\n",
     {{7, "Tail"}}},
};

INSTANTIATE_TEST_SUITE_P(Files, AttribFile, ::testing::ValuesIn(kFiles));

TEST(AttribFileRead, AppendsToWhatTheTableHolds) {
  // AttribDef takes the name first, while Defs pairs put the id first. The old entry must survive
  // and stay ahead of the new one.
  Defs defs = ReadFileOf("2 New\n", AttribTable{{"Old", 1}});
  EXPECT_EQ(defs, (Defs{{1, "Old"}, {2, "New"}}));
}

}  // namespace
