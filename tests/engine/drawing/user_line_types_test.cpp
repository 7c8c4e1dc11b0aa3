// User line types written from their definition texts: the members each
// general type takes from the lists, and replacing a type by name.
#include "engine/drawing/user_line_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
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

TEST_F(UserLineTypes, EveryKindReadBackComparesEqualToItself) {
  // Defined in an empty workspace, read back, compared: the stored code.
  const struct {
    const char* name;
    int kind;
    const char* first;
    const char* second;
    const char* rules;
  } kinds[] = {
      {"Cut", 1, "6 2 0.5 0 0", "1 0", ""},       {"Rotary", 3, "6 2 0.5 0 0 1.5", "2 1", "23.8 4 1 1 10 11 12"},
      {"Zip", -1, "4 2 0.7 1", "0.5 1 2 3 0.2 8 9", ""}, {"Wave", -2, "3 1 0.5 0", "0.2 4", ""},
      {"Eperf", -6, "2 1 0.3 0", "5 0.1", ""},     {"Side", -8, "1 1 0.4 0", "", ""},
      {"Vee", -9, "1 0 0.2 0", "30 1", ""},        {"Tear", -12, "4 1 0.6 0", "5", ""},
  };
  int code = 41;
  for (const auto& k : kinds) {
    ASSERT_EQ(defineUserLineType(ws, k.name, "", k.kind, k.first, k.second, k.rules, "L", "", -1), code) << k.name;
    LineTypeDefinition back;
    EXPECT_FALSE(readLineTypeDefinition(ws, code - 40, back)) << k.name;  // read by index: no name was found
    EXPECT_EQ(back.name, k.name);
    EXPECT_EQ(back.kind, k.kind) << k.name;
    EXPECT_EQ(matchLineTypeDefinition(ws, false, back), code) << k.name << " first '" << back.first << "' second '"
                                                             << back.second << "'";
    // Written again from what was read, the definition is the same.
    ASSERT_EQ(defineUserLineType(ws, back.name, back.help, back.kind, back.first, back.second, back.rules,
                                 back.label, back.design, -1),
              code);
    LineTypeDefinition again;
    again.name = k.name;
    EXPECT_TRUE(readLineTypeDefinition(ws, 0, again));
    EXPECT_EQ(again.first, back.first) << k.name;
    EXPECT_EQ(again.second, back.second) << k.name;
    ++code;
  }
  // A definition equal to none gets the next code.
  LineTypeDefinition other;
  EXPECT_FALSE(readLineTypeDefinition(ws, 1, other));
  other.first = " 7 3 0.5 0 0";
  other.second = " 9 0";
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other), code);
  other.name = "Nosuch";
  EXPECT_FALSE(readLineTypeDefinition(ws, 0, other));
  EXPECT_EQ(lineTypeIndexOfCode(ws, 43), 3);
  EXPECT_EQ(lineTypeIndexOfCode(ws, 70), 0);
  EXPECT_EQ(lineTypeNameByCode(ws, 48), "Tear");
}

TEST_F(UserLineTypes, AFreeCodeIsOneNoItemUses) {
  ws->root = newNamedSectionNode("");
  EXPECT_EQ(findFreeUserLineType(ws), 41);
  for (int code = 41; code <= 79; ++code) {
    LineItem* line = makeLine({0, 0}, {1, 0});
    line->typeCode = static_cast<int16_t>(code);
    line->number = static_cast<int16_t>(100 * (code - 40));
    insertItemInSection(ws, line, ws->root, nullptr);
  }
  EXPECT_EQ(findFreeUserLineType(ws), 80);
  deleteItemByNumber(ws->root, 300);
  EXPECT_EQ(findFreeUserLineType(ws), 43);
  // A free code whose definition bears a reserved name is passed over; the
  // names compare whole ("Gap" is not "Gap2").
  deleteItemByNumber(ws->root, 400);
  for (int n = 1; n <= 4; ++n) {
    ASSERT_EQ(defineUserLineType(ws, n == 3 ? "Gap" : "T" + std::to_string(n), "", 1, "6 2 0 0 0", "", "", "", "",
                                 -1),
              40 + n);
  }
  ws->reservedLineTypeNames = "Other\\\\Gap\\\\Gap2";
  EXPECT_EQ(findFreeUserLineType(ws), 44);
  ws->reservedLineTypeNames = "Ga\\\\Gap2";
  EXPECT_EQ(findFreeUserLineType(ws), 43);
}

TEST_F(UserLineTypes, NamesMadeUniqueAndCodesTakenOverBySelection) {
  EXPECT_EQ(uniqueLineTypeName(ws, "CG"), "CG");
  ASSERT_EQ(defineUserLineType(ws, "CG", "", 1, "6 2 0 0 0", "0 0", "", "", "", -1), 41);
  ASSERT_EQ(defineUserLineType(ws, "CG2", "", 1, "5 2 0 0 0", "0 0", "", "", "", -1), 42);
  EXPECT_EQ(uniqueLineTypeName(ws, "CG"), "CG3");
  EXPECT_EQ(uniqueLineTypeName(ws, "CG2"), "CG22");
  // Equal to neither: the next code, unless the selection holds all the
  // items of a definition's code (the one asked for, or the first).
  LineTypeDefinition other;
  other.kind = 1;
  other.first = "7 3 0 0 0";
  other.second = "0 0";
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other), 43);
  LineTypeSelection selection;
  selection.holdsAllOf = [](int16_t code) { return code == 42; };
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other, selection), 42);
  selection.index = 1;
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other, selection), 43);
  selection.index = 2;
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other, selection), 42);
  // An equal definition comes first.
  other.first = "6 2 0 0 0";
  EXPECT_EQ(matchLineTypeDefinition(ws, false, other, selection), 41);
  // A group made for a definition holds its code member; made twice, no status.
  createLineTypeGroup(ws, 3);
  createLineTypeGroup(ws, 3);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_FLOAT_EQ(number("TYPES.TP3.TCODE"), 0.0f);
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
