/*
 * Checks how a BridgeLayout, with its positions, widths and nicks in arrays, is stored for a line
 * as a counted BridgeSet shared through a hash table, and how it is read back. The usual path is
 * to build a layout, store it with setLineBridges and expand it with lineBridgeLayout. The tests
 * of distributeBridges change the line's length between those two steps and pass the length it had
 * before, so that the bridges are fitted to the new one. The table outlasts a single test, so the
 * fixture empties it once its lines are gone.
 */
#include "engine/base/bridge_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/geometry/line_items.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bridge_layout_test {

// Lines made and freed by one test; the sharing table is emptied afterwards.
class BridgeLayoutTest : public ::testing::Test {
 protected:
  ~BridgeLayoutTest() override {
    items_.clear();  // before the table the lines' bridge sets are in
    clearBridgeSetTable();
  }
  // The pointer returned is borrowed: items_ owns the line. Growing the vector moves the owners
  // and not the lines, so pointers from earlier calls stay valid.
  LineItem* line(float length) {
    LineItem* l = testkit::line({0, 0}, {length, 0}, testkit::kMadeLineType);
    items_.emplace_back(l);
    return l;
  }
  std::vector<ItemPtr> items_;
};

// Mode 3 carries its positions itself. bridgeCount doubles as the write index and has to start at
// zero in a fresh layout.
BridgeLayout explicitBridges(std::initializer_list<float> positions, float width = 2.0f) {
  BridgeLayout l;
  l.mode = 3;
  l.bridgeWidth = width;
  for (float p : positions) l.bridgePositions[l.bridgeCount++] = p;
  return l;
}

// Mode 1 needs no positions, since they follow from the count and the length of the line.
BridgeLayout centredBridges(int count, float width = 2.0f) {
  BridgeLayout l;
  l.mode = 1;
  l.bridgeCount = static_cast<int16_t>(count);
  l.bridgeWidth = width;
  return l;
}

TEST_F(BridgeLayoutTest, EqualLayoutsShareOneCountedSet) {
  LineItem* a = line(100);
  LineItem* b = line(100);
  const BridgeLayout layout = explicitBridges({10.001f, 50});
  BridgeSet* set = setLineBridges(&layout, a);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(a->bridges, set);
  EXPECT_EQ(a->bridgeMode, 3);
  const BridgeLayout close = explicitBridges({10.004f, 50});  // same hundredths
  EXPECT_EQ(setLineBridges(&close, b), set);
  EXPECT_EQ(set->refCount, 2);
  // To the nearest hundredth this is 10.01, where the other two are 10.00, so it needs a set of
  // its own.
  const BridgeLayout apart = explicitBridges({10.007f, 50});
  LineItem* c = line(100);
  EXPECT_NE(setLineBridges(&apart, c), set);

  // Line b still holds a reference, so the set stays alive and may be read after a is gone.
  items_[0].reset();  // frees a
  EXPECT_EQ(set->refCount, 1);
  LineItem* d = line(100);
  EXPECT_EQ(setLineBridges(&layout, d), set);  // still found in the table
  EXPECT_EQ(set->refCount, 2);
}

TEST_F(BridgeLayoutTest, ExpandingGivesBackTheStoredLayout) {
  LineItem* a = line(100);
  BridgeLayout layout = explicitBridges({10, 40, 90}, 3.0f);
  layout.sideCode = 12;
  layout.nickCount = 2;
  layout.nickPositions[0] = 5;
  layout.nickPositions[1] = 60;
  layout.nickWidth = 0.5f;
  layout.nickSide = 1;
  setLineBridges(&layout, a);
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.mode, 3);
  EXPECT_EQ(out.sideCode, 12);
  EXPECT_EQ(out.bridgeCount, 3);
  EXPECT_EQ(out.bridgePositions[2], 90);
  EXPECT_EQ(out.bridgeWidths[1], 3.0f);  // filled from the common width
  EXPECT_EQ(out.nickCount, 2);
  EXPECT_EQ(out.nickPositions[1], 60);
  EXPECT_EQ(out.nickWidths[0], 0.5f);
  EXPECT_EQ(out.nickSide, 1);
  // Mode 2 stores just its first position, from which the others are worked out, and mode 1 stores
  // none, whatever the count of 7 says.
  EXPECT_EQ(storedBridgePositions(2, 7), 1);
  EXPECT_EQ(storedBridgePositions(1, 7), 0);
}

TEST_F(BridgeLayoutTest, LayoutsWithoutUsableBridgesOrNicksStoreNoSet) {
  LineItem* a = line(100);
  BridgeLayout corner;
  corner.mode = 4;
  // Mode 4 is kept on the line itself, which is why it can be read back below although no set
  // exists.
  EXPECT_EQ(setLineBridges(&corner, a), nullptr);
  EXPECT_EQ(a->bridgeMode, 4);
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.mode, 4);
  EXPECT_EQ(out.bridgeCount, 0);

  // A width of 0.001 is too small to count as a bridge, so two of them still store nothing.
  const BridgeLayout thin = centredBridges(2, 0.001f);
  EXPECT_EQ(setLineBridges(&thin, a), nullptr);

  // Stored first so that the null layout has something to remove; it clears the mode as well as
  // the set.
  const BridgeLayout two = centredBridges(2);
  setLineBridges(&two, a);
  EXPECT_EQ(setLineBridges(nullptr, a), nullptr);  // no layout: bridges removed
  EXPECT_EQ(a->bridges, nullptr);
  EXPECT_EQ(a->bridgeMode, 0);
}

// Values of a damaged file: hundredths far beyond int, infinities and NaN
// still hash into the table, and equal finite layouts share their set.
TEST_F(BridgeLayoutTest, LayoutsOfAnySizeHashIntoTheTable) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float value : {3.0e7f, -3.0e7f, 1.0e30f, -inf, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    // The width counts too: 3.0e7 is 3.0e9 hundredths, above the int limit of about 2.1e9.
    const BridgeLayout l = explicitBridges({value, 10.0f}, 3.0e7f);
    const int bucket = bridgeSetHash(l);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 40);
    BridgeSet* set = setLineBridges(&l, line(100));
    ASSERT_NE(set, nullptr);
    // The stored set must hash like the layout it came from, or searches starting from the two
    // forms would look in different buckets.
    EXPECT_EQ(bridgeSetHash(*set), bucket);
    // NaN is unequal even to itself, so sharing is asked of finite values only.
    if (std::isfinite(value)) {
      EXPECT_EQ(setLineBridges(&l, line(100)), set);
    }
  }
}

TEST_F(BridgeLayoutTest, PerWidthLayoutsAreNormalised) {
  LineItem* a = line(100);
  LineItem* b = line(100);
  BridgeLayout equal = explicitBridges({10, 50});
  // Own widths that are equal are folded into the common width, so this layout shares its set with
  // one that gave the width 2 once.
  equal.perWidth = 1;
  equal.bridgeWidths[0] = equal.bridgeWidths[1] = 2.0f;
  BridgeSet* set = setLineBridges(&equal, a);
  EXPECT_EQ(set->perWidth, 0);
  EXPECT_EQ(setLineBridges(&equal, b), set);
  const BridgeLayout plain = explicitBridges({10, 50});
  EXPECT_EQ(bridgeSetHash(plain), bridgeSetHash(*set));

  // Here the widths differ and stay separate; the common width of 2 is overwritten by the largest,
  // 4.
  BridgeLayout mixed = explicitBridges({10, 50});
  mixed.perWidth = 1;
  mixed.bridgeWidths[0] = 2.0f;
  mixed.bridgeWidths[1] = 4.0f;
  set = setLineBridges(&mixed, a);
  EXPECT_EQ(set->perWidth, 1);
  EXPECT_EQ(set->bridgeWidth, 4.0f);  // the widest
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.bridgeWidths[0], 2.0f);
  EXPECT_EQ(out.bridgeWidths[1], 4.0f);

  // Without bridges mode 3 becomes 0, and the nick's own width turns into the common nick width.
  BridgeLayout none = explicitBridges({});  // no bridges, but a nick
  none.perWidth = 1;
  none.nickCount = 1;
  none.nickPositions[0] = 30;
  none.nickWidths[0] = 1.0f;
  set = setLineBridges(&none, b);
  EXPECT_EQ(set->bridgeMode, 0);
  EXPECT_EQ(set->nickWidth, 1.0f);
}

TEST_F(BridgeLayoutTest, StretchedExplicitBridgesScale) {
  LineItem* a = line(100);
  const BridgeLayout layout = explicitBridges({20, 80});
  setLineBridges(&layout, a);
  a->geometry.length = 50;
  // With 6 the positions are scaled by the new length over the old, 50 / 100: 20 becomes 10 and 80
  // becomes 40.
  distributeBridges(6, 100, *a);
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.mode, 3);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 10);
  EXPECT_FLOAT_EQ(out.bridgePositions[1], 40);
}

TEST_F(BridgeLayoutTest, TrimmedAtTheEndKeepsTheBridgesBeforeIt) {
  LineItem* a = line(100);
  const BridgeLayout layout = explicitBridges({10, 30, 60, 90});
  setLineBridges(&layout, a);
  a->geometry.length = 60;
  // With 2 the positions keep their distance from the start, so 10, 30 and 60 stay where they are
  // and 90, beyond 61, is dropped.
  distributeBridges(2, 100, *a);
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.mode, 3);
  EXPECT_EQ(out.bridgeCount, 3);  // 60 < 60 + 1 stays
  EXPECT_FLOAT_EQ(out.bridgePositions[2], 60);
}

TEST_F(BridgeLayoutTest, CrowdedExplicitBridgesFallBackToCentred) {
  LineItem* a = line(100);
  const BridgeLayout layout = explicitBridges({10, 30, 50, 70});
  setLineBridges(&layout, a);
  a->geometry.length = 6;
  // The limit is 1.25 times the width of 2, as 1.25 is for the nicks of width 1 in the next test.
  distributeBridges(1, 100, *a);  // positions 0.6, 1.8, 3, 4.2: closer than 2.5
  BridgeLayout out;
  lineBridgeLayout(a, out);
  EXPECT_EQ(out.mode, 1);
  EXPECT_EQ(out.bridgeCount, 2);  // as many as leave 2.5 each: two in 6
}

TEST_F(BridgeLayoutTest, ShortLinesLoseBridgesAndNicksMerge) {
  LineItem* a = line(100);
  const BridgeLayout layout = centredBridges(2);
  setLineBridges(&layout, a);
  // Too short for even one bridge, so the line gives up its set altogether.
  a->geometry.length = 0.004f;
  distributeBridges(1, 100, *a);
  EXPECT_EQ(a->bridges, nullptr);

  LineItem* b = line(100);
  BridgeLayout nicks;
  nicks.nickCount = 3;
  nicks.nickWidth = 1.0f;
  nicks.nickPositions[0] = 10;
  nicks.nickPositions[1] = 11;  // closer than 1.25
  nicks.nickPositions[2] = 50;
  setLineBridges(&nicks, b);
  // The length is unchanged, yet the nicks are still checked: 10 and 11 merge into their midpoint
  // 10.5, while 50 is far enough away.
  distributeBridges(0, 100, *b);
  BridgeLayout out;
  lineBridgeLayout(b, out);
  EXPECT_EQ(out.nickCount, 2);
  EXPECT_FLOAT_EQ(out.nickPositions[0], 10.5f);
  EXPECT_FLOAT_EQ(out.nickPositions[1], 50);
}

}  // namespace bridge_layout_test
}  // namespace
}  // namespace engine
