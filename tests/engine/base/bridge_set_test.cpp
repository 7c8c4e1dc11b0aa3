/*
 * Follows counted bridge sets through their life: stored by layout, shared between lines, released
 * to the free list of their size class and used again. Further tests cover the helpers that rework
 * a layout or a line's stored bridges, such as making positions explicit, shifting templates,
 * lengthening a line for end bridges and dropping doubled ones. The hash table and the free lists
 * outlast a single test. The fixture therefore frees its lines before clearing the table, and
 * free-list counts are compared with a number read just before and not with zero.
 */
#include "engine/base/bridge_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bridge_set_test {

class BridgeSetTest : public ::testing::Test {
 protected:
  ~BridgeSetTest() override {
    // Left to the member's own destructor, the lines would be freed after the table had been
    // cleared; here they give back their references while the sets are still in it.
    items_.clear();
    clearBridgeSetTable();
  }
  LineItem* line(float length) {
    LineItem* l = testkit::line({0, 0}, {length, 0}, testkit::kMadeLineType);
    items_.emplace_back(l);
    return l;
  }
  std::vector<ItemPtr> items_;
};

BridgeLayout explicitBridges(std::initializer_list<float> positions, float width = 2.0f) {
  BridgeLayout l;
  l.mode = 3;
  l.bridgeWidth = width;
  for (float p : positions) l.bridgePositions[l.bridgeCount++] = p;
  return l;
}

TEST_F(BridgeSetTest, SharedSetKeepsItsCountThroughCopyAndFreeAndIsFreedOnce) {
  const BridgeLayout layout = explicitBridges({10, 50});
  Item* lines = nullptr;
  for (int i = 0; i < 3; ++i) {
    // Made without the fixture's line(), because these lines are freed as lists below and an owner
    // in items_ would free them a second time.
    LineItem* l = makeLine({0, float(i)}, {100, float(i)});
    setLineBridges(&layout, l);
    appendItem(&lines, l);
  }
  BridgeSet* set = asLine(lines)->bridges;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->refCount, 3);
  // Copying a line shares its set and adds a reference: three lines and three copies make 6.
  Item* copies = copyItemList(lines);
  EXPECT_EQ(set->refCount, 6);
  for (const Item* c = copies; c; c = c->next) EXPECT_EQ(asLine(c)->bridges, set);
  freeItemList(&copies);
  EXPECT_EQ(set->refCount, 3);
  EXPECT_FALSE(bridgeSetIsFree(set));

  const int sizeClass = set->sizeClass;  // two values: class 1
  EXPECT_EQ(sizeClass, 1);
  // Sets released by earlier tests may be waiting already, so just the change from this number is
  // checked.
  const int waiting = freeBridgeSetCount(sizeClass);
  // The third line is cut off the list first, so that freeing the list takes two references and
  // leaves exactly one.
  Item* last = lines->next->next;
  lines->next->next = nullptr;
  freeItemList(&lines);
  EXPECT_EQ(set->refCount, 1);
  freeItem(&last);  // the last reference: to the free list, once
  EXPECT_TRUE(bridgeSetIsFree(set));
  EXPECT_EQ(freeBridgeSetCount(sizeClass), waiting + 1);
  // The set left the table: an equal layout gets the recycled record with
  // fresh contents.
  BridgeSet* again = setLineBridges(&layout, line(100));
  EXPECT_EQ(again, set);
  EXPECT_EQ(again->refCount, 1);
  EXPECT_EQ(freeBridgeSetCount(sizeClass), waiting);
  // The recycled set is back in the table as well, so the next equal layout shares it and takes no
  // other record.
  EXPECT_EQ(setLineBridges(&layout, line(100)), set);
  EXPECT_EQ(set->refCount, 2);
}

TEST_F(BridgeSetTest, SetsComeInFourSizeClasses) {
  struct Case {
    int values;
    int sizeClass;
    int room;
  };
  // A count equal to the room of a class already moves up to the next: 2, 6 and 16 values go to
  // classes 1, 2 and 3. Only the largest class is filled to its full room of 840.
  for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 2}, Case{2, 1, 6}, Case{5, 1, 6}, Case{6, 2, 16}, Case{15, 2, 16},
                        Case{16, 3, 840}, Case{840, 3, 840}}) {
    EXPECT_EQ(bridgeSetClassOf(c.values), c.sizeClass) << c.values;
    EXPECT_EQ(bridgeSetClassRoom(c.sizeClass), c.room);
  }
  // 210 bridges with their own widths: 420 values, the largest class.
  BridgeLayout wide;
  wide.mode = 3;
  wide.perWidth = 1;
  wide.bridgeWidth = 1;
  for (int i = 0; i < 210; ++i) {
    wide.bridgePositions[size_t(i)] = float(i) * 2;
    // The widths alternate so that they cannot be folded into one common width; 210 positions and
    // 210 widths then give the 420 values.
    wide.bridgeWidths[size_t(i)] = i % 2 ? 1.0f : 0.5f;
  }
  wide.bridgeCount = 210;
  BridgeSet* set = setLineBridges(&wide, line(500));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->values.size(), 420u);
  EXPECT_EQ(set->sizeClass, 3);

  // A released set of one class is not taken for another.
  LineItem* one = line(100);
  const BridgeLayout single = explicitBridges({30});  // one value: class 0
  BridgeSet* small = setLineBridges(&single, one);
  // This line held the only reference, so removing its bridges sends the set to the free list of
  // class 0.
  setLineBridges(nullptr, one);
  ASSERT_TRUE(bridgeSetIsFree(small));
  const BridgeLayout three = explicitBridges({10, 20, 30});  // class 1
  // Three values would not fit the room for two in the released record, so it must stay on its
  // list.
  EXPECT_NE(setLineBridges(&three, line(100)), small);
  const BridgeLayout other = explicitBridges({70});
  // An unrelated layout of the right class does get the record: reuse depends on the size class
  // and not on the contents.
  EXPECT_EQ(setLineBridges(&other, line(100)), small);
}

TEST_F(BridgeSetTest, BucketsByTheHashOfHundredths) {
  // Mode 1, two bridges of width 3: 19 * 2 + (300 + 13) = 351, bucket 31.
  BridgeLayout centred;
  centred.mode = 1;
  centred.bridgeCount = 2;
  centred.bridgeWidth = 3;
  EXPECT_EQ(bridgeSetHash(centred), 31);
  // Mode 3, one bridge at 10.5 of width 2: 19 + (200 + 39) = 258, then
  // 258 + 13 * (1050 + 20001) = 273921, bucket 1.
  const BridgeLayout placed = explicitBridges({10.5f});
  // The last sum is taken modulo 40 directly: 273921 leaves 1. Reducing it by 10037 first would
  // give 2922 and bucket 2.
  EXPECT_EQ(bridgeSetHash(placed), 1);
  // Nicks first, then side code and nick count: 0.5 wide nick at 20 on a
  // side-12 layout of the same bridge: 50 + 19 + 101 + 204 + 239 = 613;
  // 613 + 13 * (2000 + 20001) = 286626; 286626 mod 10037 = 5590, and
  // 5590 + 13 * 21051 = 279253, bucket 13.
  BridgeLayout nicked = placed;
  nicked.sideCode = 12;
  nicked.nickCount = 1;
  nicked.nickWidth = 0.5f;
  nicked.nickPositions[0] = 20;
  EXPECT_EQ(bridgeSetHash(nicked), 13);
  // The set is hashed from its own stored fields and has to reach the same bucket as the layout.
  BridgeSet* set = setLineBridges(&nicked, line(100));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(bridgeSetHash(*set), 13);
}

TEST_F(BridgeSetTest, ClearingTheTableLeavesHeldSetsWithTheirLines) {
  LineItem* held = line(100);
  const BridgeLayout layout = explicitBridges({40});
  BridgeSet* set = setLineBridges(&layout, held);
  setLineBridges(&layout, nullptr);  // stored without a line: count unchanged
  EXPECT_EQ(set->refCount, 1);
  // With no line holding it, this set has a count of zero and is kept by the table alone.
  BridgeLayout unheld = explicitBridges({5, 60, 70});
  ASSERT_NE(setLineBridges(&unheld, nullptr), nullptr);  // freed by the clear
  // A set still held by a line is only taken out of the table, so the line can go on reading it.
  clearBridgeSetTable();
  BridgeLayout out;
  lineBridgeLayout(held, out);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 40);
  // Out of the table: an equal layout is stored anew.
  EXPECT_NE(setLineBridges(&layout, line(100)), set);
}

TEST_F(BridgeSetTest, ExplicitPositionsForAnyMode) {
  struct Case {
    int16_t mode;
    int16_t count;
    float first;  // mode 2
    std::vector<float> positions;
  };
  // Four centred bridges on 100 sit in the middles of four parts of 25, the first at 12.5. In mode
  // 2 the first distance is mirrored at the far end, so 10 gives 90 and the third lands halfway at
  // 50. A single bridge goes to the middle whatever its first position. Modes 0 and 4 give no
  // bridges, even with a count set.
  for (const Case& c : {Case{1, 4, 0, {12.5f, 37.5f, 62.5f, 87.5f}}, Case{2, 3, 10, {10, 50, 90}},
                        Case{1, 1, 0, {50}}, Case{2, 1, 10, {50}}, Case{0, 3, 0, {}}, Case{4, 2, 0, {}}}) {
    SCOPED_TRACE(c.mode);
    BridgeLayout l;
    l.mode = c.mode;
    l.bridgeCount = c.count;
    l.bridgeWidth = 2;
    l.bridgePositions[0] = c.first;
    makeBridgePositionsExplicit(100, l);
    EXPECT_EQ(l.mode, 3);
    ASSERT_EQ(l.bridgeCount, int16_t(c.positions.size()));
    for (size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_FLOAT_EQ(l.bridgePositions[i], c.positions[i]);
      // The common width is copied to each position, so the result can be used with or without own
      // widths.
      EXPECT_EQ(l.bridgeWidths[i], 2.0f);
    }
  }
  // Mode 3 is explicit already and keeps its positions.
  BridgeLayout fixed = explicitBridges({3, 4});
  makeBridgePositionsExplicit(100, fixed);
  EXPECT_FLOAT_EQ(fixed.bridgePositions[1], 4);
}

TEST_F(BridgeSetTest, TemplatesShiftedOntoALine) {
  LineItem* l = line(50);
  BridgeLayout own = explicitBridges({25});
  own.nickCount = 1;
  own.nickWidth = 0.5f;
  own.nickPositions[0] = 10;
  setLineBridges(&own, l);

  // Template positions less the offset 20: -15 skipped, then 0, 20, 45; 50
  // and what follows dropped.
  BridgeLayout from = explicitBridges({5, 20, 40, 65, 70, 30}, 3);
  // The 30 at the end would land at 10, inside the line, but the walk stops at the first position
  // that reaches the length: 70 - 20 = 50. Template positions therefore have to be in ascending
  // order.
  setBridgesFromTemplate(*l, from, 20);
  BridgeLayout out;
  lineBridgeLayout(l, out);
  EXPECT_EQ(out.mode, 3);
  EXPECT_EQ(out.bridgeWidth, 3.0f);
  ASSERT_EQ(out.bridgeCount, 3);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 0);
  EXPECT_FLOAT_EQ(out.bridgePositions[2], 45);
  EXPECT_EQ(out.nickCount, 1);  // the line's own nick stays

  BridgeLayout nicks;
  nicks.nickCount = 3;
  nicks.nickWidth = 1;
  nicks.nickSide = 1;
  nicks.nickPositions[0] = 0;
  nicks.nickPositions[1] = 12;
  nicks.nickPositions[2] = 33;
  // The template's nicks replace the line's own. Less the offset 2 they are -2, which is skipped,
  // then 10 and 31. The first falls where the old nick was, so the count and the side show the
  // replacement.
  setNicksFromTemplate(*l, nicks, 2);
  lineBridgeLayout(l, out);
  ASSERT_EQ(out.nickCount, 2);
  EXPECT_FLOAT_EQ(out.nickPositions[0], 10);
  EXPECT_FLOAT_EQ(out.nickPositions[1], 31);
  EXPECT_EQ(out.nickSide, 1);
  EXPECT_EQ(out.bridgeCount, 3);  // the bridges stay

  // The line has no successor, so it serves as a list of one.
  Item* list = l;
  removeListNicks(list);
  lineBridgeLayout(l, out);
  EXPECT_EQ(out.nickCount, 0);
  EXPECT_EQ(out.bridgeCount, 3);
}

TEST_F(BridgeSetTest, ListsRevalidatedAfterTheirLinesChanged) {
  LineItem* doubled = line(100);
  const BridgeLayout twice = explicitBridges({10, 10.002f, 80});
  // Storing does not merge doubled positions; that is left to the revalidation below.
  setLineBridges(&twice, doubled);
  LineItem* tiny = line(0.004f);
  setLineBridges(&twice, tiny);
  // The two lines are linked for this one call. Each belongs to items_ on its own, so the link is
  // undone afterwards.
  doubled->next = tiny;
  revalidateListBridges(doubled);
  doubled->next = nullptr;
  BridgeLayout out;
  lineBridgeLayout(doubled, out);
  EXPECT_EQ(out.bridgeCount, 2);  // the doubled bridge went
  EXPECT_EQ(tiny->bridges, nullptr);
}

TEST_F(BridgeSetTest, EndBridgeCodesLengthenTheLine) {
  // A straight line from (0, 0) to (10, 0) and bridges 2 wide.
  struct Case {
    int16_t code;
    float startX, endX;
    std::vector<float> positions;
  };
  // Code 252 adds a bridge width before the start, 253 after the end and 254 at both. Positions
  // count from the new start and mark the bridge's middle: for 254 the line grows to 14, with
  // bridges at 1 and 14 - 1 = 13.
  for (const Case& c : {Case{252, -2, 10, {1}}, Case{253, 0, 12, {11}}, Case{254, -2, 12, {1, 13}}}) {
    SCOPED_TRACE(c.code);
    LineItem* l = line(10);
    BridgeLayout layout = explicitBridges({}, 2);
    layout.mode = 1;
    // The code travels in the count field and is replaced by the real number of bridges.
    layout.bridgeCount = c.code;
    applyEndBridgeCode(*l, layout);
    EXPECT_EQ(layout.mode, 3);
    EXPECT_EQ(l->bridgeMode, 3);
    EXPECT_FLOAT_EQ(l->geometry.start.x, c.startX);
    EXPECT_FLOAT_EQ(l->geometry.end.x, c.endX);
    EXPECT_FLOAT_EQ(l->geometry.length, c.endX - c.startX);
    ASSERT_EQ(layout.bridgeCount, int16_t(c.positions.size()));
    for (size_t i = 0; i < c.positions.size(); ++i) EXPECT_FLOAT_EQ(layout.bridgePositions[i], c.positions[i]);
  }
  // A quarter arc of radius 10 about the origin lengthened at its end: the
  // sweep grows by 2 / 10.
  LineItem* arc = line(1);
  // The made line is turned into an arc by resetting its geometry and filling in the radius, the
  // sweep and a matching length of 10 * 1.5707964.
  arc->geometry = SegmentGeom{};
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.radius = 10;
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = 15.707964f;
  BridgeLayout atEnd = explicitBridges({}, 2);
  atEnd.bridgeCount = 253;
  applyEndBridgeCode(*arc, atEnd);
  EXPECT_NEAR(arc->geometry.sweep, 1.7707964f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc->geometry.end.x, 10 * std::cos(1.7707964), testkit::kComputedTolerance);
  EXPECT_NEAR(arc->geometry.end.y, 10 * std::sin(1.7707964), testkit::kComputedTolerance);
  // The arc is now 17.707964 long, and the middle of the new bridge lies half its width before the
  // end.
  EXPECT_NEAR(atEnd.bridgePositions[0], 17.707964f - 1, testkit::kComputedTolerance);
  // Other counts change nothing.
  LineItem* plain = line(10);
  BridgeLayout two = explicitBridges({3, 7});
  applyEndBridgeCode(*plain, two);
  EXPECT_EQ(two.bridgeCount, 2);
  EXPECT_FLOAT_EQ(plain->geometry.end.x, 10);
}

TEST_F(BridgeSetTest, DoubledBridgeRemovedOnce) {
  // The last bridge within 0.005 of the one before it goes; its own width
  // goes with it.
  BridgeLayout l = explicitBridges({10, 10.004f, 50, 50.003f, 80});
  l.perWidth = 1;
  for (int i = 0; i < 5; ++i) l.bridgeWidths[size_t(i)] = float(i + 1);
  // One call removes one bridge, searching from the end: 50.003 goes first, with its width 4, and
  // 80 moves down with its width 5. The second call takes 10.004, so clearing a whole layout means
  // calling until 0 comes back.
  EXPECT_EQ(removeDuplicateBridge(l), 1);
  ASSERT_EQ(l.bridgeCount, 4);
  EXPECT_FLOAT_EQ(l.bridgePositions[2], 50);
  EXPECT_FLOAT_EQ(l.bridgePositions[3], 80);
  EXPECT_EQ(l.bridgeWidths[3], 5.0f);
  EXPECT_EQ(removeDuplicateBridge(l), 1);
  EXPECT_EQ(l.bridgeCount, 3);
  EXPECT_EQ(removeDuplicateBridge(l), 0);
  BridgeLayout apart = explicitBridges({10, 10.006f});
  EXPECT_EQ(removeDuplicateBridge(apart), 0);
  BridgeLayout centred = explicitBridges({10, 10});
  // Positions mean nothing in mode 1, so equal ones are no duplicates there.
  centred.mode = 1;
  EXPECT_EQ(removeDuplicateBridge(centred), 0);

  // The plain store gives up own widths: the set is the one without them.
  BridgeLayout own = explicitBridges({20, 60});
  own.perWidth = 1;
  own.bridgeWidths[0] = 1;
  own.bridgeWidths[1] = 3;
  // The common width of 2 given to the layout stays in force; it is not raised to the widest own
  // width, 3, as setLineBridges would do.
  BridgeSet* plain = setLineBridgesPlain(&own, line(100));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->perWidth, 0);
  const BridgeLayout same = explicitBridges({20, 60});
  EXPECT_EQ(setLineBridges(&same, line(100)), plain);
}

#if defined(__SANITIZE_ADDRESS__)
// A set waiting on its free list is marked unusable: a line still pointing
// to a released set is reported by the address sanitizer.
TEST(BridgeSetDeathTest, AReleasedSetUsedAgainIsSeenByTheSanitizer) {
  // In this style the child process starts the test program afresh instead of going on from a fork
  // of the running one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, so the released set and the broken use of it do not
  // touch the table of this one.
  EXPECT_DEATH(
      {
        BridgeLayout layout;
        layout.mode = 1;
        layout.bridgeCount = 2;
        layout.bridgeWidth = 3;
        LineItem* line = makeLine({0, 0}, {50, 0});
        BridgeSet* set = setLineBridges(&layout, line);
        Item* item = line;
        freeItem(&item);
        retainBridgeSet(set);
      },
      "use-after-poison");
}
#endif

TEST(BridgeWidths, WidthAlongTheLineByEdgeKind) {
  struct Case {
    int kind;
    float along;
  };
  // 2 x tan 30 = 1.1547005, 2 x tan 45 = 2.
  for (const Case& c : {Case{0, 3}, Case{-1, 3}, Case{1, 3}, Case{2, 3 * 2.1547005f}, Case{3, 9}, Case{9, 9},
                        Case{4, 3 * 1.8229166f}}) {
    // The figures above are added to one and multiplied by the width: 3 * (1 + 1.1547005) = 6.464
    // for kind 2 and 3 * (1 + 2) = 9 for kind 3. Kinds below 2 leave the width as it is, and 9 is
    // treated like 3.
    EXPECT_NEAR(bridgeWidthForSideKind(c.kind, 3), c.along, testkit::kRoundingTolerance) << c.kind;
  }
}

}  // namespace bridge_set_test
}  // namespace
}  // namespace engine
