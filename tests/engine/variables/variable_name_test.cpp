/*
 * These tests check how the text of a variable name becomes packed integers and turns back into
 * text. One part of up to six characters packs into a signed number, dotted names split into
 * several such parts with a kind and a relative flag, and malformed names report a status code and
 * a column. The parser state, the status and the error column live in the engine's globals, which
 * the fixture resets for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_name.h"
#include "fixture.h"

namespace {
namespace variable_name_test {

using engine::VariableName;
using vartest::parse;
using vartest::status;

class NameTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::engineGlobals() = engine::EngineGlobals{}; }
};

// Packs a whole string as one part. Positions count from 1 and the end is inclusive, hence 1 and
// the size.
int32_t packOne(std::string_view text) {
  int32_t out = 0;
  engine::packNamePartText(engine::engineStatus().statusCode, text, 1, static_cast<int>(text.size()), out);
  return out;
}

TEST_F(NameTest, PackedValuesSignsAndKinds) {
  // The sign carries the scope: an ordinary name packs to a negative number, and the same name
  // with a leading & to a positive one.
  EXPECT_EQ(packOne("A"), -73092279);
  EXPECT_EQ(packOne("&A"), 73092279);
  EXPECT_EQ(packOne("abc"), packOne("ABC"));
  // AB$ is A, B, 0, 0, 0, 37.
  EXPECT_EQ(packOne("AB$"), -(1 * 73092279 + 2 * 1975467 + 37));
  // The sixth position has weight 1 and room for 39 values, since a closing $ is stored there as
  // 37. The other positions have 37 values each, which gives the weights 39, 39 * 37 = 1443, 1443
  // * 37 = 53391 and so on.
  EXPECT_EQ(packOne("ABCDEF"), -(1 * 73092279 + 2 * 1975467 + 3 * 53391 + 4 * 1443 + 5 * 39 + 6));
  EXPECT_EQ(engine::variableKindOfPart(packOne("AB")), engine::kNumberVariable);
  EXPECT_EQ(engine::variableKindOfPart(packOne("AB$")), engine::kTextVariable);
  EXPECT_EQ(engine::variableKindOfPart(packOne("AB.")), engine::kGroupVariable);
  EXPECT_EQ(status(), "");
}

TEST_F(NameTest, MagnitudesSortCharacterByCharacter) {
  // A suffix sits in the lowest position, so AB$ and AB. fall between AB and ABA. Digits rank
  // after letters, which puts ABCDE9 behind ABCDEF.
  const std::vector<std::string> ascending = {"AB", "AB$", "AB.", "ABA", "ABCDEF", "ABCDE9",
                                              "ABCDE$", "ABCDE.", "B", "Z9"};
  for (size_t i = 1; i < ascending.size(); ++i)
    EXPECT_LT(-packOne(ascending[i - 1]), -packOne(ascending[i])) << ascending[i];
}

TEST_F(NameTest, ParsesDottedNames) {
  VariableName n = parse("STDR.P1.NCOPY$");
  EXPECT_EQ(status(), "");
  ASSERT_EQ(n.count, 3);
  EXPECT_EQ(n.kind, engine::kTextVariable);
  EXPECT_EQ(engine::variableKindOfPart(n.parts[0]), engine::kGroupVariable);
  EXPECT_EQ(engine::variableKindOfPart(n.parts[1]), engine::kGroupVariable);
  EXPECT_EQ(engine::variableNameText(n), "STDR.P1.NCOPY$");

  n = parse(".x");
  EXPECT_TRUE(n.relative);
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(engine::variableNameText(n), ".X");

  n = parse("&X.Y");
  EXPECT_EQ(status(), "");
  EXPECT_GT(n.parts[0], 0);
  EXPECT_LT(n.parts[1], 0);
  EXPECT_EQ(engine::variableNameText(n), "&X.Y");
  EXPECT_EQ(parse("ABCDE$").kind, engine::kTextVariable);
}

TEST_F(NameTest, RefusesMalformedNames) {
  struct Case {
    const char* text;
    const char* code;
    int column;
  };
  // Columns count from 1 and point at the offending character: in "A..B" the second dot, in the
  // seven-part name the G at 13. Empty text gives column 0. The & is accepted only at the very
  // start of a name.
  const Case cases[] = {
      {"ABCDEF$", "UIVLNG", 7}, {"1A", "UIVNAM", 2},  {"A-B", "UIVNAM", 3},
      {"A..B", "UIDMIS", 3},    {".&X", "UIDINV", 2}, {"A.&B", "UIDINV", 3},
      {"A.B.C.D.E.F.G", "UIVLNG", 13}, {"", "UIDMIS", 0}, {"A$B", "UIVNAM", 3},
  };
  for (const Case& c : cases) {
    engine::engineGlobals().statusCode.clear();
    VariableName n = parse(c.text);
    EXPECT_EQ(status(), c.code) << c.text;
    EXPECT_EQ(engine::engineGlobals().errorColumn, c.column) << c.text;
    EXPECT_EQ(n.kind, engine::kNumberVariable) << c.text;
  }
}

TEST_F(NameTest, SplitsFromTheCommandLineAndPrintsSpecialParts) {
  engine::setCommandLine("SET LAY.SHT1.SIZEX = 3");
  VariableName n;
  // Columns 5 to 18, both included, cover the fourteen characters of LAY.SHT1.SIZEX.
  engine::splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 5, 18, n);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(engine::variableNameText(n), "LAY.SHT1.SIZEX");

  int32_t line = 0;
  engine::packLineNamePart(engine::engineStatus().statusCode, 12, line);
  EXPECT_EQ(line, packOne("L12$"));
  // L, five digits and $ make seven characters, one more than a part holds, so 9999 is the largest
  // line number that fits.
  engine::packLineNamePart(engine::engineStatus().statusCode, 10000, line);
  EXPECT_EQ(status(), "UIVLNG");
  EXPECT_EQ(line, packOne("L12$"));  // left as it was

  VariableName whole;
  whole.parts[0] = engine::kWholeTableKey;
  whole.count = 1;
  EXPECT_EQ(engine::variableNameText(whole), "#W.");

  char small[4];
  int16_t last = 0;
  engine::variableNameToText(parse("STDR.P1."), 1, last, small, 4);  // bounded by the capacity
  // The full text has eight characters, and last reports that end even though only four were
  // stored. The buffer gets no terminator, so the string below is built with an explicit length.
  EXPECT_EQ(last, 8);
  EXPECT_EQ(std::string(small, 4), "STDR");
}

TEST_F(NameTest, EqualNamesCompareSignsAndRecordFlags) {
  EXPECT_TRUE(engine::variableNamesEqual(parse("A.B"), parse("a.b")));
  EXPECT_FALSE(engine::variableNamesEqual(parse("A"), parse("&A")));
  EXPECT_FALSE(engine::variableNamesEqual(parse("A"), parse(".A")));
  EXPECT_FALSE(engine::variableNamesEqual(parse("A.B"), parse("A.")));
}

}  // namespace variable_name_test
}  // namespace
