// User line types written from their definition texts: the members each
// general type takes from the lists, and replacing a type by name.
#include "engine/drawing/user_line_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace user_line_types_test {

class UserLineTypes : public ::testing::Test {
 protected:
  void SetUp() override { clearStatus(engineStatus()); }
  float number(const std::string& name) {
    float value = 0.0f;
    if (getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, value) != 1)
      return -999.0f;  // missing
    return value;
  }
  std::string text(const std::string& name) {
    std::string value;
    (void)getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext* ws = owned.get();
};

TEST_F(UserLineTypes, CutAndGapMembersAndReplacingByName) {
  EXPECT_EQ(defineUserLineType(ws, "Perf", "help", 1, "6 2 0.5 0 0", "1 0", "", "P", "", -1), 41);
  const struct {
    const char* member;
    float value;
  } expected[] = {{"TCODE", 41}, {"GENTP", 1},  {"CUT", 6},  {"GAP", 2},   {"LAND", 0.5f},
                  {"GAPTP", 0},  {"LANEND", 0}, {"BURNTP", 1}, {"SLOT", 0}, {"LAND2", -999}};
  for (const auto& e : expected) EXPECT_FLOAT_EQ(number(std::string("TYPES.TP1.") + e.member), e.value) << e.member;
  EXPECT_EQ(text("TYPES.TP1.HLP$"), "help");
  EXPECT_EQ(number("TYPES.TP1.RULHT"), -999.0f);  // no rule list
  // Again by name: group 1 is replaced whole and keeps code 41.
  EXPECT_EQ(defineUserLineType(ws, "Perf", "", 2, "", "3 1", "23.8 4 1 1 10 11 12", "", "", -1), 41);
  EXPECT_EQ(number("TYPES.NTYPE"), 1.0f);
  EXPECT_EQ(number("TYPES.TP1.CUT"), -999.0f);  // the old definition's member is gone
  EXPECT_FLOAT_EQ(number("TYPES.TP1.BURNTP"), 3.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.RULHT"), 23.8f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.ROTARY"), 1.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.CYLDIA"), 12.0f);
  // A sixth number above 0 writes LAND2; a second type gets 42.
  EXPECT_EQ(defineUserLineType(ws, "Two", "", 4, "6 2 0.5 0 0 1.5", "", "1 2 3 0 5 6 7", "", "", -1), 42);
  EXPECT_FLOAT_EQ(number("TYPES.TP2.LAND2"), 1.5f);
  EXPECT_EQ(number("TYPES.TP2.NOMSPA"), -999.0f);  // the fourth rule value is 0
}

TEST_F(UserLineTypes, PatternKindsTakeTheirMembersAndGeneralType) {
  EXPECT_EQ(defineUserLineType(ws, "Zip", "", -1, "4 2 0.7 1", "0.5 1 2 3 0.2 8 9", "", "", "", -1), 41);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.ZIPPER"), 4.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.BURNTP"), 2.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.WIDTH"), 0.7f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.SLOT"), 1.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.OFFSET"), 0.2f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.RUN2"), 8.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.WIDTH2"), 9.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP1.GENTP"), 13.0f);
  // A V-notch to the other side is a reverse crease, else a crease.
  EXPECT_EQ(defineUserLineType(ws, "V1", "", -9, "1", "30 1", "", "", "", -1), 42);
  EXPECT_FLOAT_EQ(number("TYPES.TP2.GENTP"), 8.0f);
  EXPECT_EQ(defineUserLineType(ws, "V2", "", -9, "1", "30 0", "", "", "", -1), 43);
  EXPECT_FLOAT_EQ(number("TYPES.TP3.GENTP"), 2.0f);
  // An H-notch's width: the calliper under its angle, signed by the side.
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "CAL"), 1);
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "CAL", 0.5f), 1);
  EXPECT_EQ(defineUserLineType(ws, "H", "", -10, "1 0 9 0", "45 1 -1", "", "", "", -1), 44);
  EXPECT_NEAR(number("TYPES.TP4.WIDTH"), -0.5f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(number("TYPES.TP4.GENTP"), 1.0f);
  // An edge band names its design and keeps EDGEBD 0.
  EXPECT_EQ(defineUserLineType(ws, "E", "", -13, "7", "3", "", "", "board", -1), 45);
  EXPECT_FLOAT_EQ(number("TYPES.TP5.EDGEBD"), 0.0f);
  EXPECT_FLOAT_EQ(number("TYPES.TP5.COLOR"), 3.0f);
  EXPECT_EQ(text("TYPES.TP5.WNAME$"), "board");
  // Without a first list a pattern kind writes nothing beyond the label.
  EXPECT_EQ(defineUserLineType(ws, "W", "", -2, "", "1 2", "", "", "", -1), 46);
  EXPECT_EQ(number("TYPES.TP6.WAVE"), -999.0f);
  // Replacing by code.
  EXPECT_EQ(defineUserLineType(ws, "W2", "", 1, "5 5", "", "", "", "", 46), 46);
  EXPECT_EQ(text("TYPES.TP6.NAME$"), "W2");
}

TEST(ListNumbers, ByPositionFromEitherEnd) {
  bool found = false;
  EXPECT_FLOAT_EQ(nthListNumber("  1.5  2 -3 ", 2, &found), 2.0f);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(nthListNumber("1.5 2 -3", -1), -3.0f);
  EXPECT_FLOAT_EQ(nthListNumber("1.5 2 -3", 4, &found), 0.0f);
  EXPECT_FALSE(found);
  EXPECT_FLOAT_EQ(nthListNumber("", 1, &found), 0.0f);
  EXPECT_FALSE(found);
}

}  // namespace user_line_types_test
}  // namespace
}  // namespace engine
