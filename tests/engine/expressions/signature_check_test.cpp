// The signature checker: argument counts and kinds, the short forms it
// rewrites (lists, conversions, keyword constants, defaults, selectors), leaf
// classification and the statuses with their columns.
#include <gtest/gtest.h>

#include "engine/session/display_settings.h"
#include "tests/engine/expressions/expression_fixture.h"

namespace engine {
namespace {
namespace signature_check_test {

using namespace expr;
using testing::ExpressionFixture;

struct CheckCase {
  const char* text;
  ExpressionKind expected;
  const char* status;  // "" when the check passes
  int column;          // checked when the check fails
};

TEST(SignatureCheck, CountsKindsAndStatuses) {
  const CheckCase kCases[] = {
      {"SIN(1,2)", kNumber, "UIDAGN", 3},
      {"COOrd(1,2)", kCoordinate, "", 0},
      {"COOrd(1,2,3)", kCoordinate, "UIDAGN", 5},
      {"\"a\"", kNumber, "UIDNUM", 3},
      {"COOrd(1,2)", kText, "UIDINV", 5},  // the text kind has no code of its own
      {"SIN(1)", kCoordinate, "UIDNUM", 3},       // the kind found is reported
      {"COOrd(1,2)", kNumber, "UIDNUM", 5},
      {"SIN(1)", kItemReference, "", 0},
      {"CONX(COOrd(1,2))", kItemReference, "UIDREF", 4},
      {"CONX(1)", kConstructionLine, "UIDINV", 6},  // a leaf is no coordinate
      {"A=B", kCoordinate, "UIDLOG", 2},
      {"ITEMNAME(1)", kNumber, "UIDNUM", 8},
      {"1,2", kNumber, "UIDSUR", 3},
      {"RADIAL(5,UPPER)", kCoordinate, "UIKNAM", 10},
      {"RADIAL(5,TOP)", kCoordinate, "", 0},
      {"RADIAL(5,\"TOP\")", kCoordinate, "UIDINV", 14},
      {"DBGET(FOO,X)", kText, "UIDINV", 9},
      {"DBGET(SLSPN,X)", kText, "", 0},
      {"DBGET(SLS,X)", kText, "UIDINV", 9},
      {"PARTGETR(1,0)", kNumber, "UIDAGN", 8},
      {"PARTGETR(1,2)", kNumber, "", 0},
      {"PARTGETR(1,N)", kNumber, "UIDAGN", 8},  // a non-constant counts as 0
      {"PARTGETT(1,0,NAME)", kText, "", 0},
      {"PARTGETT(1,2,NAME)", kText, "UIDAGN", 8},
      {"300.5", kItemNumber, "", 0},
      {"300.25", kItemNumber, "UILINV", 6},
      {"3.0", kByteInteger, "", 0},
      {"40000", kByteInteger, "UIDINT", 5},
      {"2.5", kLogical, "UIDINT", 3},
      {"S:ABCDEFGHIJK", kSectionPath, "USNLNG", 13},
      {"^^A:B1", kSectionPath, "", 0},
      {"A^B", kSectionPath, "UISNAM", 2},
      {"A::B", kSectionPath, "UISNAM", 3},
      {"A^B", kSectionName, "UISCOM", 2},
      {"1A", kSectionName, "UISNAM", 1},
      {"CASE(1,A=B,2)", kNumber, "", 0},
      {"CASE(1,2)", kNumber, "UIDAGN", 4},
      {"BCASE(A=B,B=A,C)", kLogical, "", 0},
      {"MODIFY(1,A,2,3)", kNumber, "", 0},
      {"MODIFY(1,A,2)", kNumber, "UIDAGN", 6},
      {"TABLE(1,2,3)", kNumber, "UIDAGN", 5},
      {"MAX(1,2,3)", kNumber, "", 0},
      {"COMpare(\"a\")", kLogical, "UIDAGN", 7},
      {"DESVAR(A,B)", kNumber, "UIDSUR", 10},
      {"VECADD(COOrd(1,2),COOrd(3,4))", kCoordinate, "", 0},
      {"XORD(1,2,3)", kNumber, "UIDAGN", 4},
      {"INTERsect(A,B,UP)", kCoordinate, "UIKNAM", 15},
      {"INTERsect(A,B,\"x\")", kCoordinate, "UIDINV", 15},
      {"INTOFFSET(A,B,1,2,3)", kCoordinate, "UIDAGN", 9},
      {"NOT 3", kLogical, "", 0},
      {"#FOO$", kNumber, "UIVTYP", 5},
      {"X$", kNumber, "UIVTYP", 2},
      {"X", kText, "", 0},
      {"5:8", kText, "", 0},
      {"TEXTWID(1)", kText, "UIDFUN", 7},  // operators cannot be named
  };
  for (const CheckCase& c : kCases) {
    ExpressionFixture f;
    const bool passed = f.check(c.text, c.expected);
    EXPECT_EQ(f.status(), c.status) << c.text;
    EXPECT_EQ(passed, std::string_view(c.status).empty()) << c.text;
    if (!passed) {
      EXPECT_EQ(f.column(), c.column) << c.text;
    }
  }
}

struct RewriteCase {
  const char* text;
  ExpressionKind expected;
  const char* tree;
};

TEST(SignatureCheck, ShortFormsAreRewritten) {
  const RewriteCase kCases[] = {
      {"COOrd(1,2)", kCoordinate, "COOrd(COORD(1,2))"},
      {"(1,2)", kCoordinate, "COORD(1,2)"},
      {"SIN(1)", kText, "TEXTVAL1(SIN(1))"},
      {"\"a\" \"b\"", kText, "TCONCAT(\"a\",\"b\")"},
      {"S1,3", kItemReference, "REF(S1,3)"},
      {"3", kItemReference, "REF(,3)"},
      {"DBGETREV(NAME,3)", kText, "DBGETREV(NAME,3,NAME)"},  // the default takes the first argument's span
      {"INTERsect(A,B,RIGht,2)", kCoordinate, "INTERsect(REF(,A),REF(,B),RIGht)"},
      {"INTOFFSET2(A,B,1,2)", kCoordinate, "INTOFFSET2(REF(,A),REF(,B),1,2,INTOFFSET2)"},
      {"DIVNEAR(1,2)", kText, "DIVNEAR(1,2,1)"},
      {"DIVNEAR(COOrd(1,2),A)", kText, "DIVNEAR(COOrd(COORD(1,2)),REF(,A),COOrd)"},  // the flag 1 takes the first argument's span
      {"AT(\"S:1\")", kNumber, "AT(TEXTIREF(\"S:1\"))"},
      {"AT(S1,2)", kNumber, "AT(REF(S1,2))"},
      {"ITEm(\"a\",B)", kNumber, "ITEm(TCONCAT(\"a\",TEXTVAL1(B)))"},
      {"LTCOST(3)", kNumber, "LTCOST(3,3)"},
      {"FILEEXISTs(\"f\")", kLogical, "FILEEXISTs(\"f\",\"f\")"},
      {"A:F", kText, "TEXTVAL(A,F)"},
      {"\"ab\":5", kText, "TEXTWID(\"ab\",5)"},
      {"[A]", kText, "PACk(TEXTVAL1([A]))"},
      {"SECEXISTs(A:B)", kLogical, "SECEXISTs(A:B)"},
  };
  for (const RewriteCase& c : kCases) {
    ExpressionFixture f;
    ASSERT_TRUE(f.check(c.text, c.expected)) << c.text << " " << f.status();
    EXPECT_EQ(testing::printTree(f.root), c.tree) << c.text;
  }
}

TEST(SignatureCheck, ConstantsFromKeywordsDefaultsAndSelectors) {
  ExpressionFixture f;
  ASSERT_TRUE(f.check("RADIAL(5,TOP)", kCoordinate));
  EXPECT_EQ(f.root->arguments[1]->kind, kByteInteger);
  EXPECT_EQ(f.root->arguments[1]->number, 1.0f);

  ASSERT_TRUE(f.check("DBGETREV(NAME,3)", kText));
  EXPECT_EQ(f.root->argumentCount, 3);
  EXPECT_EQ(f.root->arguments[2]->kind, kByteInteger);
  EXPECT_EQ(f.root->arguments[2]->number, 0.0f);

  ASSERT_TRUE(f.check("LTNAME(4)", kText));
  EXPECT_EQ(f.root->argumentCount, 2);
  EXPECT_EQ(f.root->arguments[1]->number, 2.0f);
  EXPECT_EQ(f.root->arguments[1]->start, 8);  // the span of the first argument
  EXPECT_EQ(f.root->arguments[1]->end, 8);

  ASSERT_TRUE(f.check("WTOP(A,W)", kNumber));
  EXPECT_EQ(f.root->arguments[1]->number, 2.0f);
  ASSERT_TRUE(f.check("FILEEXISTs(\"f\",T)", kLogical));
  EXPECT_EQ(f.root->arguments[0]->integer, 1);  // marked as a backquoted literal
  EXPECT_EQ(f.root->arguments[1]->number, 1.0f);

  const std::pair<const char*, float> kSelectors[] = {
      {"INTERsect(A,B,RIGht,2)", 5.0f}, {"INTERsect(A,B,2)", 7.0f},
      {"INTERsect(A,B,LAS,EXT)", 3.0f}, {"INTERsect(A,B)", 0.0f},
      {"CINTERsect(CONX(COOrd(1,2)),CONY(COOrd(3,4)),LEFt)", 4.0f}};
  for (const auto& [text, value] : kSelectors) {
    ASSERT_TRUE(f.check(text, kCoordinate)) << text << " " << f.status();
    EXPECT_EQ(f.root->argumentCount, 3) << text;
    EXPECT_EQ(f.root->arguments[2]->number, value) << text;
    EXPECT_EQ(f.root->arguments[3], nullptr) << text;
  }
  ASSERT_TRUE(f.check("INTOFFSET2(A,B,1,2,LAST)", kCoordinate));
  EXPECT_EQ(f.root->arguments[4]->number, 1.0f);
}

// ANCHOR takes 3 or 4 arguments. The check as first described compared a
// third argument with the function number of COOrd, so no three-argument
// call could pass; the third argument is a number as in the four-argument form.
TEST(SignatureCheck, AnchorAcceptsThreeArguments) {
  ExpressionFixture f;
  EXPECT_TRUE(f.check("ANCHOR(COOrd(1,2),3,4)", kCoordinate)) << f.status();
  EXPECT_TRUE(f.check("ANCHOR(COOrd(1,2),3,4,5)", kCoordinate)) << f.status();
  EXPECT_FALSE(f.check("ANCHOR(COOrd(1,2),3)", kCoordinate));
  EXPECT_EQ(f.status(), "UIDAGN");
  EXPECT_FALSE(f.check("ANCHOR(COOrd(1,2),3,\"x\")", kCoordinate));
  EXPECT_EQ(f.status(), "UIDNUM");
}

TEST(SignatureCheck, LeavesAreClassified) {
  ExpressionFixture f;
  const std::pair<const char*, ExpressionKind> kNumbers[] = {
      {"7", kByteInteger}, {"300", kInteger}, {"3.5", kItemNumber}, {"40000", kNumberLiteral},
      {"5`8", kNumberLiteral}, {"A", kVariable}, {"#SCR", kHashValue}};
  for (const auto& [text, kind] : kNumbers) {
    ASSERT_TRUE(f.check(text, kNumber)) << text << " " << f.status();
    EXPECT_EQ(f.root->kind, kind) << text;
  }
  ASSERT_TRUE(f.check("#SCR", kNumber));
  EXPECT_EQ(f.root->integer, 8);  // SCRoll is the eighth special value
  ASSERT_TRUE(f.check("#DESCENTERX", kNumber));
  EXPECT_EQ(f.root->integer, 198);
  ASSERT_TRUE(f.check("#MYNAME", kNumber));  // a user #-name
  EXPECT_EQ(f.root->integer, 201);
  ASSERT_TRUE(f.check("#OTHER+#MYNAME", kNumber));
  EXPECT_EQ(f.root->arguments[0]->integer, 202);
  EXPECT_EQ(f.root->arguments[1]->integer, 201);
  EXPECT_EQ(specialValueNames().size(), 208u);

  ASSERT_TRUE(f.check("A$", kText));
  EXPECT_EQ(f.root->kind, kTextVariableLeaf);
  ASSERT_TRUE(f.check("#Section$", kText));
  EXPECT_EQ(f.root->kind, kHashCodeText);
  EXPECT_EQ(f.root->integer, 1);
  ASSERT_TRUE(f.check("FILE.NAME", kFileName));
  EXPECT_EQ(f.root->kind, kName);

  f.state.lastIntegerSwitch = 1;
  ASSERT_TRUE(f.check("12.7", kNumber));
  EXPECT_EQ(f.state.lastInteger, 12);
  std::string longName(261, 'F');
  EXPECT_FALSE(f.check(longName, kFileName));
  EXPECT_EQ(f.status(), "UIFLNG");
}

TEST(SignatureCheck, ColonSeparatesSixteenthsWhenTheSettingsSaySo) {
  EngineDisplaySettings& settings = engineDisplaySettings();
  const char saved = settings.fractionSeparator;
  settings.fractionSeparator = ':';
  ExpressionFixture f;
  ASSERT_TRUE(f.check("5:8", kNumber)) << f.status();
  EXPECT_EQ(f.root->number, 5.5f);
  EXPECT_EQ(f.state.colonReplacements, 1);
  EXPECT_EQ(engineGlobals().commandLine[2], '`');
  settings.fractionSeparator = saved;
  ASSERT_TRUE(f.check("A:B", kSectionPath));
  EXPECT_EQ(f.root->kind, kName);
  EXPECT_EQ(f.root->end, 3);
}

}  // namespace signature_check_test
}  // namespace
}  // namespace engine
