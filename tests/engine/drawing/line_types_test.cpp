/*
 * Checks the lookups for built-in line codes and the table of user line types that is built from
 * the "TYPES" variables of a workspace. A test writes numbered groups of members into the variable
 * store, asks for a code and compares the entry that comes back; the table is read from those
 * variables, so the members have to be written first. The bend tests send items through the same
 * lookups to get a bend type and an angle. The engine status is shared between tests, so one that
 * sets a code clears it again before it ends.
 */
#include "engine/drawing/line_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace line_types_test {

// Codes of the classes 0..8 (and one beyond the built-in codes) and their
// bridging categories.
TEST(LineTypes, BridgingCategoriesOfTheClasses) {
  // Expected answers for one code. Classes 3 and 4 are the two in the list with both categories
  // non-zero.
  struct Case {
    int code;
    int lineClass;
    int category;
    int gapCategory;
  };
  // Code 300 lies past the table, which ends at 272, and has to give the same three answers as
  // code 10 of class 0: 0, 0 and 2.
  for (const Case& c : {Case{10, 0, 0, 2}, Case{1, 1, 1, 0}, Case{12, 2, 2, 0}, Case{171, 3, 2, 2},
                        Case{170, 4, 2, 2}, Case{18, 5, 0, 0}, Case{100, 6, 0, 0}, Case{120, 7, 0, 0},
                        Case{140, 8, 3, 0}, Case{300, 0, 0, 2}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(builtinLineTypeAttr(c.code), c.lineClass);
    EXPECT_EQ(lineTypeCategory(c.code), c.category);
    EXPECT_EQ(lineTypeGapCategory(c.code), c.gapCategory);
  }
}

TEST(BuiltinLineTypes, ClassTableBoundariesAndSizes) {
  // Many of these codes sit at the edge of a run, where a wrong bound would show: 100 and 113 are
  // in class 6 while 99 and 114 are in class 0. Codes -1 and 273 fall just outside the table and
  // give class 0 too.
  const std::vector<std::pair<int, int>> codes = {
      {-1, 0},  {0, 0},   {1, 1},   {9, 1},   {10, 0},  {12, 2},  {13, 1},  {14, 0},  {18, 5},
      {19, 1},  {20, 0},  {40, 0},  {41, 1},  {79, 1},  {80, 0},  {95, 0},  {96, 1},  {99, 0},
      {100, 6}, {113, 6}, {114, 0}, {120, 7}, {138, 7}, {139, 0}, {140, 8}, {169, 8}, {170, 4},
      {171, 3}, {173, 2}, {178, 5}, {186, 1}, {202, 2}, {219, 0}, {222, 5}, {226, 7}, {238, 2},
      {250, 0}, {251, 1}, {257, 0}, {266, 7}, {270, 1}, {271, 0}, {272, 0}, {273, 0}};
  for (auto [code, lineClass] : codes) EXPECT_EQ(builtinLineTypeAttr(code), lineClass) << code;
  // How many codes each class holds, so that no run of the table is lost.
  std::vector<int> sizes(9, 0);
  // The class is used as an index, so it must stay within 0 to 8. The nine counts add up to 273,
  // one for each code from 0 to 272; class 6 holds 14, just the run from 100 to 113.
  for (int code = 0; code <= 272; ++code) ++sizes[size_t(builtinLineTypeAttr(code))];
  EXPECT_EQ(sizes, (std::vector<int>{88, 70, 8, 22, 12, 6, 14, 23, 30}));
}

TEST(BuiltinLineTypes, BevelCodesAndBaseTypes) {
  // A code counts half degrees from 124, so 30 degrees is 124 + 60 = 184. Angles are held to 62
  // degrees either way: -80 would give -36 and ends at 0, and 70 would give 264 and ends at 248.
  EXPECT_EQ(bevelAngleToCode(0.0f), 124);
  EXPECT_EQ(bevelAngleToCode(-80.0f), 0);
  EXPECT_EQ(bevelAngleToCode(70.0f), 248);
  EXPECT_FLOAT_EQ(bevelCodeToAngle(124), 0.0f);
  // Codes outside 0 to 248 read as the nearest end, so -3 counts as 0, which is (0 - 124) / 2 =
  // -62 degrees, and 300 counts as 248.
  EXPECT_FLOAT_EQ(bevelCodeToAngle(-3), -62.0f);
  EXPECT_FLOAT_EQ(bevelCodeToAngle(300), 62.0f);
  // Codes 267 to 270 stand on a lower built-in type, while a code such as 5 is its own base type.
  EXPECT_EQ(baseLineType(267), 2);
  EXPECT_EQ(baseLineType(268), 1);
  EXPECT_EQ(baseLineType(269), 8);
  EXPECT_EQ(baseLineType(270), 1);
  EXPECT_EQ(baseLineType(5), 5);
}

// A workspace whose "TYPES" definitions a test writes member by member.
struct TypesWorkspace {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  // Borrowed from `owned`, and declared after it because members are initialised in the order of
  // their declaration.
  EngineContext* ws = owned.get();
  void count(int n) { testkit::setLineTypeCount(ws, n); }
  // ASSERT_TRUE returns from this helper alone: after a failed write the test is marked as failed,
  // but its body runs on.
  void set(int n, const std::string& name, float value) {
    ASSERT_TRUE(testkit::setLineTypeMember(ws, n, name, value));
  }
  void text(int n, const std::string& name, const std::string& value) {
    ASSERT_TRUE(testkit::setLineTypeText(ws, n, name, value));
  }
  // Reads the variable itself and not the table entry, which lets a test see what loading has
  // written back into the store.
  float read(const std::string& name) {
    float value = 0.0f;
    getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }
  // A cut-and-gap definition with code 40 + n.
  void cutAndGap(int n, float gentp, float cut, bool withLand = true) {
    set(n, "TCODE", float(40 + n));
    set(n, "GENTP", gentp);
    text(n, "NAME$", "Perf");
    set(n, "CUT", cut);
    set(n, "GAP", 2.0f);
    // Without a land the member stays undefined, which is not the same as a land of 0 and leaves
    // the definition incomplete.
    if (withLand) set(n, "LAND", 0.5f);
  }
};

TEST(LineTypeTable, CutAndGapDefinitions) {
  TypesWorkspace t;
  t.count(4);
  // GENTP 15 with a real cut becomes base type 7, and the repeat is cut plus gap, 3 + 2 = 5.
  t.cutAndGap(1, 15, 3.0f);
  t.cutAndGap(2, 15, 0.0f);
  t.cutAndGap(3, 4, 6.0f, false);
  t.cutAndGap(4, 1, 6.0f);
  t.set(4, "ROTARY", 1.0f);
  t.set(4, "SLOT", 0.8f);

  // No load call comes first: the lookup fills the table from the variables itself.
  const LineTypeEntry* glueAssist = findLineType(t.ws, 41);
  ASSERT_NE(glueAssist, nullptr);
  EXPECT_EQ(glueAssist->kind, LineTypeKind::CutAndGap);
  EXPECT_EQ(glueAssist->baseType, 7);
  // The replaced type is also written back to the variable. Group 2 below changes its entry to 4
  // but leaves its variable at 15.
  EXPECT_FLOAT_EQ(t.read("TYPES.TP1.GENTP"), 7.0f);
  EXPECT_FLOAT_EQ(glueAssist->repeatLength, 5.0f);
  EXPECT_EQ(glueAssist->name, "Perf");

  // Partial cut and crease without a cut is not a cut-and-gap type.
  const LineTypeEntry* noCut = findLineType(t.ws, 42);
  ASSERT_NE(noCut, nullptr);
  EXPECT_NE(noCut->kind, LineTypeKind::CutAndGap);
  EXPECT_EQ(noCut->baseType, 4);
  EXPECT_FLOAT_EQ(t.read("TYPES.TP2.GENTP"), 15.0f);

  const LineTypeEntry* noLand = findLineType(t.ws, 43);
  ASSERT_NE(noLand, nullptr);
  EXPECT_EQ(noLand->kind, LineTypeKind::Incomplete);
  // GENTP was 4 here; with a cut of 6 the base type turns into 15, the reverse of what happens to
  // group 2.
  EXPECT_EQ(noLand->baseType, 15);

  const LineTypeEntry* rotary = findLineType(t.ws, 44);
  ASSERT_NE(rotary, nullptr);
  EXPECT_EQ(rotary->rotary, 1);
  EXPECT_FLOAT_EQ(rotary->slot, 0.8f);
}

TEST(LineTypeTable, MarkerMembersChooseTheKind) {
  TypesWorkspace t;
  t.count(5);
  for (int n = 1; n <= 5; ++n) t.set(n, "TCODE", float(40 + n));
  t.set(1, "WAVE", 4.0f);  // first in the order wins
  t.set(1, "ZIGZAG", 6.0f);
  t.set(1, "WIDTH", 1.0f);
  t.set(1, "PCUT", 1.0f);
  t.set(2, "VNOTCH", 1.0f);
  t.set(2, "RECOMP", 1.0f);
  t.set(2, "VANGLE", -30.0f);
  t.set(3, "MPERF", 12.0f);  // no WNAME$
  t.set(4, "SPERF", 8.0f);   // no WIDTH
  t.set(5, "TEARTP", 1.0f);
  t.set(5, "WIDTH", 3.0f);
  t.set(5, "COLOR", 4.0f);

  const LineTypeEntry* wave = findLineType(t.ws, 41);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->kind, LineTypeKind::Wave);
  // The repeat is the WAVE value 4 and not the ZIGZAG value 6, so the losing marker has no effect
  // on the length.
  EXPECT_FLOAT_EQ(wave->repeatLength, 4.0f);
  EXPECT_EQ(wave->valueEFlag, 1);
  const LineTypeEntry* notch = findLineType(t.ws, 42);
  EXPECT_EQ(notch->kind, LineTypeKind::VNotch);
  EXPECT_FLOAT_EQ(notch->valueA, -30.0f);  // the prototype keeps the sign
  EXPECT_EQ(notch->valueDHalves[1], 1);
  // The notch definition gives no length, yet its entry carries a repeat of 100.
  EXPECT_FLOAT_EQ(notch->repeatLength, 100.0f);
  // A missing WNAME$ turns MPERF into a plain type that keeps its repeat of 12, whereas SPERF
  // without WIDTH makes the next entry incomplete.
  const LineTypeEntry* plain = findLineType(t.ws, 43);
  EXPECT_EQ(plain->kind, LineTypeKind::Plain);
  EXPECT_FLOAT_EQ(plain->repeatLength, 12.0f);
  EXPECT_EQ(findLineType(t.ws, 44)->kind, LineTypeKind::Incomplete);
  const LineTypeEntry* tape = findLineType(t.ws, 45);
  EXPECT_EQ(tape->kind, LineTypeKind::TearTape);
  EXPECT_FLOAT_EQ(tape->width, 3.0f);
  EXPECT_EQ(tape->valueBWhole, 4);
}

TEST(LineTypeTable, ListOrderSkipsAndUnknownCodes) {
  TypesWorkspace t;
  EXPECT_EQ(findLineType(t.ws, 41), nullptr);  // no "TYPES" at all
  EXPECT_EQ(findLineType(nullptr, 41), nullptr);
  t.count(3);
  t.set(1, "TCODE", 41.0f);
  t.set(2, "GENTP", 1.0f);  // group 2 has no TCODE
  // Code 140 is a built-in one, of class 8; the entry made from this group carries
  // kUnmatchedLineTypeCode in its place.
  t.set(3, "TCODE", 140.0f);
  loadLineTypeTable(t.ws);
  // The count is 3, but group 2 is skipped for want of a code, so two entries remain, in the
  // reverse order of their groups.
  ASSERT_EQ(t.ws->lineTypes.size(), 2u);
  EXPECT_EQ(t.ws->lineTypes[0].code, kUnmatchedLineTypeCode);  // n = 3 first
  EXPECT_EQ(t.ws->lineTypes[1].code, 41);
  // Group 2 cannot be reached as 40 + 2 either: the code comes from TCODE and not from the group
  // number.
  EXPECT_EQ(findLineType(t.ws, 42), nullptr);
  freeTypeTables(t.ws);
  EXPECT_TRUE(t.ws->lineTypes.empty());
}

// A code left pending by an earlier operation neither stops the table from
// loading (a V-notch definition reads the calliper too) nor is wiped by it.
TEST(LineTypeTable, LoadingNeitherReadsNorClearsTheEngineStatus) {
  TypesWorkspace t;
  t.count(2);
  t.cutAndGap(1, 15, 3.0f);
  t.set(2, "TCODE", 42.0f);
  t.set(2, "VNOTCH", 1.0f);
  t.set(2, "VANGLE", 45.0f);
  t.set(2, "WIDTH", 1.0f);
  ASSERT_EQ(defineVariable(&t.ws->variables.store, engineStatus().statusCode, "CAL"), 1);
  ASSERT_EQ(setNumberVariable(&t.ws->variables.store, engineStatus().statusCode, "CAL", 2.0f), 1);
  // Set after the definitions are written, since the setup calls take this same status code as an
  // argument. The first lookup below then loads the table with the code pending.
  engineStatus().statusCode.set(status::UIVUND);
  const LineTypeEntry* perf = findLineType(t.ws, 41);
  const LineTypeEntry* notch = findLineType(t.ws, 42);
  EXPECT_TRUE(engineStatus().statusCode == status::UIVUND);
  // Cleared before the asserts, because a failing ASSERT leaves the test at once and the code
  // would stay set for the tests that follow.
  engineStatus().statusCode.clear();
  ASSERT_NE(perf, nullptr);
  EXPECT_FLOAT_EQ(perf->repeatLength, 5.0f);
  ASSERT_NE(notch, nullptr);
  // WIDTH was 1, but the width of the entry follows from CAL and VANGLE: 2 * tan(45) = 2. The sign
  // is left out of the comparison.
  EXPECT_NEAR(std::fabs(notch->width), 2.0f, 1e-5f);  // calliper 2 at 45 degrees
}

TEST(LineTypeTable, TypesGroupIsCreatedOnceAndKeepsItsCount) {
  TypesWorkspace t;
  EXPECT_FALSE(hasTypesGroup(t.ws));
  // Creating the group gives it a count of 0. The second call must find the group and keep the
  // count of 2, or the types already defined would be lost from view.
  ensureTypesGroup(t.ws, engine::engineStatus().statusCode);
  EXPECT_TRUE(hasTypesGroup(t.ws));
  EXPECT_FLOAT_EQ(t.read("TYPES.NTYPE"), 0.0f);
  t.count(2);
  ensureTypesGroup(t.ws, engine::engineStatus().statusCode);
  EXPECT_FLOAT_EQ(t.read("TYPES.NTYPE"), 2.0f);
}

TEST(LineTypeTable, SidewaysOffsets) {
  TypesWorkspace t;
  Item* bevel = newItemOf<LineItem>();
  bevel->typeCode = 267;
  // Pointage 124 is the code of 0 degrees, so the line is not shifted.
  asLine(bevel)->pointage = 124;
  EXPECT_FLOAT_EQ(lineTypeOffset(t.ws, 2.0f, bevel), 0.0f);
  asLine(bevel)->pointage = 248;
  t.ws->variables.store.unitScale = 25.4f;
  // Code 248 is 62 degrees. tan(62) is about 1.8807, which times 2 and the unit scale 25.4 gives
  // about 95.54; for type 267 a positive angle shifts to the negative side.
  const float expected = -float(std::tan(62.0 * 3.14159265358979 / 180.0) * 2.0 * 25.4);
  EXPECT_NEAR(lineTypeOffset(t.ws, 2.0f, bevel), expected, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(lineTypeOffset(t.ws, 2.0f, nullptr), 0.0f);

  t.ws->variables.store.unitScale = 1.0f;
  t.count(1);
  t.set(1, "TCODE", 41.0f);
  t.set(1, "HNOTCH", 1.0f);
  t.set(1, "VANGLE", 45.0f);
  // The pointage is still 248, but a user type takes its angle from VANGLE: 2 * tan(45) = 2, where
  // 62 degrees would have given 3.76.
  bevel->typeCode = 41;
  EXPECT_NEAR(lineTypeOffset(t.ws, 2.0f, bevel), 2.0f, testkit::kRoundingTolerance);
  EXPECT_TRUE(isBevelCutItem(t.ws, bevel));
  bevel->typeCode = 268;
  EXPECT_TRUE(isBevelCutItem(t.ws, bevel));
  bevel->typeCode = 1;
  EXPECT_FALSE(isBevelCutItem(t.ws, bevel));
  asLine(bevel)->pointage = 255;
  EXPECT_FLOAT_EQ(itemRuleThickness(t.ws, bevel), 0.5334f);
  freeItem(&bevel);
}


TEST(BendTypes, BendLinesAndVNotchTypesGiveTheirBendTypeAndAngle) {
  TypesWorkspace t;
  t.count(3);
  t.set(1, "TCODE", 41.0f);
  t.set(1, "VNOTCH", 1.0f);
  t.set(1, "VANGLE", 30.0f);
  t.set(2, "TCODE", 42.0f);
  t.set(2, "HNOTCH", 1.0f);
  t.set(2, "VANGLE", -20.0f);
  // A user type without a notch marker, to show that code 43 yields no bend.
  t.cutAndGap(3, 1.0f, 5.0f);
  Item* line = newItemOf<LineItem>();
  struct Case {
    int16_t type;
    int16_t pointage;
    int16_t bend;
    float degrees;
    int fromItem;
  };
  // The pointage gives the angle of a built-in bend line: (184 - 124) / 2 = 30 and (64 - 124) / 2
  // = -30. For the user types VNOTCH maps to 267 and HNOTCH to 270, with VANGLE as the angle and
  // fromItem 0. Type 266 has a pointage of 30 degrees too but is not a bend line.
  for (const Case& c : {Case{267, 184, 267, 30.0f, 1}, Case{270, 64, 270, -30.0f, 1}, Case{41, 0, 267, 30.0f, 0},
                        Case{42, 0, 270, -20.0f, 0}, Case{43, 0, 0, 0.0f, 0}, Case{1, 0, 0, 0.0f, 0},
                        Case{266, 184, 0, 0.0f, 0}}) {
    SCOPED_TRACE(c.type);
    line->typeCode = c.type;
    asLine(line)->pointage = c.pointage;
    // Start values that no case expects, so a result of 0 shows that both outputs are written even
    // when there is no bend.
    float angle = 99.0f;
    int fromItem = 9;
    EXPECT_EQ(getBendType(t.ws, line, &angle, &fromItem), c.bend);
    // The angle comes back in radians; 0.017453292 is pi / 180.
    EXPECT_NEAR(angle, c.degrees * 0.017453292f, testkit::kRoundingTolerance);
    EXPECT_EQ(fromItem, c.fromItem);
  }
  Item* text = newItemOf<TextItem>();
  text->typeCode = 267;
  // The type code alone is not enough, the item has to be a line. Null is accepted for both
  // outputs.
  EXPECT_EQ(getBendType(t.ws, text, nullptr, nullptr), 0);
  freeItem(&text);
  freeItem(&line);
}

TEST(BendTypes, AddingABendLineMakesTheBendOutlineStale) {
  TypesWorkspace t;
  t.count(1);
  t.set(1, "TCODE", 41.0f);
  t.set(1, "VNOTCH", 1.0f);
  // invalidateBendOutline takes just the item, so it has to find the workspace through the current
  // context.
  setCurrentWorkspace(t.ws);
  Item* line = newItemOf<LineItem>();
  struct Case {
    int16_t type;
    uint8_t relaxed;
    bool stale;
  };
  // User type 41 counts as a bend line through its VNOTCH marker. The last case runs with
  // `relaxed` set and leaves the outline valid.
  for (const Case& c : {Case{14, 0, false}, Case{1, 0, false}, Case{267, 0, true}, Case{270, 0, true},
                        Case{41, 0, true}, Case{268, 1, false}}) {
    SCOPED_TRACE(c.type);
    // Set again for each case, since a stale case leaves 0 behind.
    t.ws->bendOutlineValid = 1;
    t.ws->relaxed = c.relaxed;
    line->typeCode = c.type;
    invalidateBendOutline(line);
    EXPECT_EQ(t.ws->bendOutlineValid, c.stale ? 0 : 1);
  }
  // Not while a failure stands, and only for lines.
  t.ws->relaxed = 0;
  t.ws->bendOutlineValid = 1;
  line->typeCode = 267;
  // Type 267 made the outline stale in the loop, so the pending code is what keeps it valid here.
  engineStatus().statusCode.set(status::UIDINV);
  invalidateBendOutline(line);
  EXPECT_EQ(t.ws->bendOutlineValid, 1);
  // Cleared first, or the pending code would hide whether the text item is turned away for its
  // kind.
  engineStatus().statusCode.clear();
  Item* text = newItemOf<TextItem>();
  text->typeCode = 267;
  invalidateBendOutline(text);
  EXPECT_EQ(t.ws->bendOutlineValid, 1);
  // Reset before `t` is destroyed, so the context does not keep a pointer to a freed workspace.
  // The call that follows has to cope with there being no current one.
  setCurrentWorkspace(nullptr);
  invalidateBendOutline(line);
  freeItem(&text);
  freeItem(&line);
}

}  // namespace line_types_test
}  // namespace
}  // namespace engine
