/*
 * Exercises four parts of the drawing code: when two line type entries count as one pattern, how
 * the type codes along an item list become base codes, when two lines touch, and how colours
 * stored in a workspace read back. Entries and lines are built by value through small helpers. The
 * list test instead chains allocated items through next and has to free each one itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/segments.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace type_compare_test {

// The gap type goes into the first of valueCHalves and the second stays 0, so entries from two
// calls differ only in the four arguments.
LineTypeEntry cutAndGap(float cut, float gap, int16_t gaptp, float land) {
  LineTypeEntry e;
  e.kind = LineTypeKind::CutAndGap;
  e.baseType = 1;
  e.valueA = cut;
  e.valueB = gap;
  e.valueCHalves = {gaptp, 0};
  e.land = land;
  return e;
}

TEST(LineTypeCompare, SamePatternByKind) {
  // The cut is compared with a tolerance: a difference of 0.004 still matches here, while 0.01
  // below does not.
  EXPECT_TRUE(compareLineTypeEntries(cutAndGap(12, 3, 1, 2), cutAndGap(12.004f, 3, 1, 9)))
      << "LAND is not compared";
  EXPECT_FALSE(compareLineTypeEntries(cutAndGap(12, 3, 1, 2), cutAndGap(12, 3, 2, 2)));
  EXPECT_FALSE(compareLineTypeEntries(cutAndGap(12, 3, 1, 2), cutAndGap(12.01f, 3, 1, 2)));

  LineTypeEntry bevel;
  bevel.kind = LineTypeKind::SideBevel;
  bevel.width = 2.0f;
  EXPECT_FALSE(compareLineTypeEntries(bevel, bevel)) << "side bevels never match";

  LineTypeEntry wave;
  wave.kind = LineTypeKind::Wave;
  wave.repeatLength = 6.0f;
  wave.width = 1.0f;
  wave.valueD = 0.5f;
  LineTypeEntry mirrored = wave;
  mirrored.width = -1.0f;
  EXPECT_TRUE(compareLineTypeEntries(wave, mirrored)) << "widths compare by size";
  // Only the flag changes; the width of -1 has just matched, so the flag alone causes the
  // mismatch.
  mirrored.valueEFlag = 1;
  EXPECT_FALSE(compareLineTypeEntries(wave, mirrored));

  LineTypeEntry tape;
  tape.kind = LineTypeKind::TearTape;
  tape.width = 3.0f;
  tape.valueBWhole = 4;
  LineTypeEntry other = tape;
  other.valueBWhole = 5;
  EXPECT_TRUE(compareLineTypeEntries(tape, tape));
  EXPECT_FALSE(compareLineTypeEntries(tape, other));
}

TEST(LineTypeCompare, GroupName) { EXPECT_EQ(lineTypeGroupName(12), "TP12."); }

TEST(LineTypeCompare, ResolveListToBaseCodes) {
  auto* user = newItemOf<LineItem>();
  user->typeCode = 45;
  auto* bevel = newItemOf<BezierItem>();
  bevel->typeCode = 269;
  bevel->pointage = 4;
  auto* text = newItemOf<TextItem>();
  text->typeCode = 45;  // a font, not a line type
  user->next = bevel;
  bevel->next = text;
  // One call walks the whole chain: 45 becomes 1, 269 becomes 8 with its pointage cleared, and the
  // text at the end keeps its 45.
  resolveListLineTypes(nullptr, user);
  EXPECT_EQ(user->typeCode, 1);
  EXPECT_EQ(bevel->typeCode, 8);
  EXPECT_EQ(bevel->pointage, 0);
  EXPECT_EQ(text->typeCode, 45);
  Item* list = user;
  while (list) {
    // next is read first because freeItem releases the item it would be read from.
    Item* next = list->next;
    freeItem(&list);
    list = next;
  }
}

LineItem straight(Point2D a, Point2D b) {
  LineItem line;
  line.kind = ItemKind::Line;
  line.geometry = straightSegment(a, b);
  return line;
}

TEST(LineTypeCompare, LinesTouch) {
  LineItem a = straight({0, 0}, {10, 0});
  LineItem b = straight({10, 0}, {20, 0});
  EXPECT_TRUE(linesTouchWithin(a, b, 0.01f)) << "apart in their lists, the shared end touches";
  // This links stack objects, so the chain must not be passed to freeItem.
  a.next = &b;
  EXPECT_FALSE(linesTouchWithin(a, b, 0.01f)) << "neighbours in one list";
  a.next = nullptr;
  LineItem c = straight({5, 0.005f}, {5, 8});
  EXPECT_TRUE(linesTouchWithin(a, c, 0.01f)) << "an end near the other line";
  LineItem d = straight({5, 1}, {5, 8});
  EXPECT_FALSE(linesTouchWithin(a, d, 0.01f));
  // Both ends of e lie 3 away from a, so only the crossing at (2, 0) can make them touch.
  LineItem e = straight({2, -3}, {2, 3});
  EXPECT_TRUE(linesTouchWithin(a, e, 0.01f)) << "crossing";
}

TEST(ColourTable, StoreAndReadColours) {
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  MergeColourEntry brown{"Brown", {0, 50, 100, 40}};
  storeColourVariables(ws.get(), 1, brown, engine::engineStatus().statusCode);
  MergeColourEntry unnamed{"", {100, 0, 0, 0}};
  storeColourVariables(ws.get(), 2, unnamed, engine::engineStatus().statusCode);
  std::vector<MergeColourEntry> entries;
  // Colours are numbered from 1 but entries from 0, so colour 1 is entries[0].
  EXPECT_EQ(readColourEntries(ws.get(), entries, engine::engineStatus().statusCode), 2);
  EXPECT_EQ(entries[0].name, "Brown");
  EXPECT_DOUBLE_EQ(entries[0].inks.yellow, 100.0);
  EXPECT_TRUE(entries[1].name.empty());
  // A name that fills all twenty characters loses its trailing blanks.
  storeColourVariables(ws.get(), 1, {"Dark green          ", {1, 2, 3, 4}}, engine::engineStatus().statusCode);
  InkPercent inks;
  std::string name;
  ASSERT_TRUE(getCmykColour(ws.get(), 1, inks, engine::engineStatus().statusCode, &name));
  EXPECT_EQ(name, "Dark green");
  // Only colours 1 and 2 were stored, so 3 is not found; the name argument may be left out.
  EXPECT_FALSE(getCmykColour(ws.get(), 3, inks, engine::engineStatus().statusCode));
}

}  // namespace type_compare_test
}  // namespace
}  // namespace engine
