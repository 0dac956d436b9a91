#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "attrib/attrib_table.h"

namespace {

struct PieceCase {
  std::string piece;
  std::optional<AttribDef> expected;
};

class AttribPiece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(AttribPiece, MatchesAsFiveDigitNumberThenWord) {
  const PieceCase& c = GetParam();
  AttribDef def{"untouched", -99};
  bool matched = ParseAttribPiece(c.piece.c_str(), def);
  ASSERT_EQ(matched, c.expected.has_value()) << "piece '" << c.piece << "'";
  AttribDef want = c.expected.value_or(AttribDef{"untouched", -99});
  EXPECT_EQ(def.id, want.id) << "piece '" << c.piece << "'";
  EXPECT_EQ(def.name, want.name) << "piece '" << c.piece << "'";
}

const PieceCase kPieces[] = {
    {"12 Material", AttribDef{"Material", 12}},
    {"  7   Colour code", AttribDef{"Colour", 7}},
    {"3Weight", AttribDef{"Weight", 3}},
    {"-40 Scale", AttribDef{"Scale", -40}},
    {"123456 Name", AttribDef{"6", 12345}},
    {"1234567\n", AttribDef{"67", 12345}},
    {"-12345 X", AttribDef{"5", -1234}},
    {"99999 Max", AttribDef{"Max", 99999}},
    {"+7 Plus", AttribDef{"Plus", 7}},
    {"007 Bond", AttribDef{"Bond", 7}},
    {"0x1F Hex", AttribDef{"x1F", 0}},
    {"12\tTabbed\n", AttribDef{"Tabbed", 12}},
    {"\v\f 5 V", AttribDef{"V", 5}},
    {"12 Ma\r\n", AttribDef{"Ma", 12}},
    {"12,Comma", AttribDef{",Comma", 12}},
    {"12 Caf\xe9 au lait", AttribDef{"Caf\xe9", 12}},
    {"1 --x", AttribDef{"--x", 1}},
    {"5 7", AttribDef{"7", 5}},
    {"Notes", std::nullopt},
    {"42", std::nullopt},
    {"42   \n", std::nullopt},
    {"", std::nullopt},
    {"\n", std::nullopt},
    {" \t \r\n", std::nullopt},
    {"- 5 Minus", std::nullopt},
    {"-", std::nullopt},
    {"+x", std::nullopt},
    {"--5 Twice", std::nullopt},
    {"x12 Late", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Pieces, AttribPiece, ::testing::ValuesIn(kPieces));

}  // namespace
