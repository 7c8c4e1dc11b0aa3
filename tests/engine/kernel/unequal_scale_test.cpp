// Items under transforms that scale unequally: arcs become circular pieces
// through points of the mapped ellipse, evenly split arcs, the item scans'
// unequal scaling by kind, and bridged arcs that keep one bridge per group.
#include "engine/kernel/unequal_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/text_outlines.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace unequal_scale_test {

// A half circle of radius 10 is the common input, sent through the list transform, the even split,
// the scan scaling and the bridged split. Under stretchX(2) it maps to half an ellipse with half
// axes 20 and 10, the curve ellipseError measures against. Results come back as item lists held by
// an ItemListPtr, and linesOf gives an indexable view of them that is valid only while that owner
// lives.
constexpr float kPi = 3.14159265f;

// A half circle of radius 10 about the origin, from (10, 0) counter-clockwise.
LineItem* halfCircle() {
  auto* arc = newItemOf<LineItem>();
  // The middle point (0, 10) is what selects the upper half, since both halves share the same two
  // ends.
  arcThroughThreePoints(Point2D{10, 0}, Point2D{0, 10}, Point2D{-10, 0}, arc->geometry);
  return arc;
}

// Changes only the x factor, so a factor of 1 leaves the circle round.
Transform2D stretchX(float sx) {
  Transform2D t = identityTransform();
  t.a = sx;
  return t;
}

// Returns borrowed pointers in list order and skips items that are not lines.
std::vector<const LineItem*> linesOf(const Item* list) {
  std::vector<const LineItem*> out;
  for (; list; list = list->next)
    if (const LineItem* l = asLine(list)) out.push_back(l);
  return out;
}

// Whether a point lies on the ellipse (x / 20)^2 + (y / 10)^2 = 1.
float ellipseError(Point2D p) { return std::fabs(std::hypot(p.x / 20.0f, p.y / 10.0f) - 1.0f); }

TEST(UnequalScale, ArcsOfAListBecomePiecesOnTheMappedEllipse) {
  Item* list = halfCircle();
  appendItem(&list, [] {
    auto* l = newItemOf<LineItem>();
    l->geometry = straightSegment(Point2D{0, 0}, Point2D{1, 1});
    return l;
  }());
  transformListUnequal(stretchX(2.0f), 0.0508f, &list);
  // Ownership is taken only after the transform, which gets the address of the head because the
  // first item, the arc, is replaced by pieces.
  ItemListPtr owned(list);
  const auto lines = linesOf(list);
  ASSERT_GT(lines.size(), 3u);
  // Stops before the last entry, which is the appended straight line; the arc's pieces come before
  // it in order.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const SegmentGeom& g = lines[i]->geometry;
    ASSERT_GT(g.radius, 0.0f);
    EXPECT_LT(ellipseError(g.start), 1e-4f);
    EXPECT_LT(ellipseError(g.end), 1e-4f);
    if (i > 0) {
      // Each piece must start where the one before it ended, so the replaced arc stays a connected
      // path.
      EXPECT_NEAR(g.start.x, lines[i - 1]->geometry.end.x, testkit::kComputedTolerance);
    }
  }
  EXPECT_NEAR(lines.front()->geometry.start.x, 20.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lines[lines.size() - 2]->geometry.end.x, -20.0f, testkit::kChainedTolerance);
  // The straight line is mapped whole.
  EXPECT_LT(lines.back()->geometry.radius, 0.0f);
  EXPECT_NEAR(lines.back()->geometry.end.x, 2.0f, testkit::kRoundingTolerance);
}

TEST(UnequalScale, SplitArcEvenlyMakesEqualPiecesByAngle) {
  ItemListPtr pieces(splitArcEvenly(stretchX(1.0f), 4, halfCircle()));
  const auto lines = linesOf(pieces.get());
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Four pieces of a half turn cover 45 degrees each, so the ends fall at 45, 90, 135 and 180
    // degrees; the first is near (7.07, 7.07).
    const float a = kPi * static_cast<float>(i + 1) / 4.0f;
    EXPECT_NEAR(lines[i]->geometry.end.x, 10.0f * std::cos(a), testkit::kChainedTolerance);
    EXPECT_NEAR(lines[i]->geometry.end.y, 10.0f * std::sin(a), testkit::kChainedTolerance);
    EXPECT_NEAR(lines[i]->geometry.radius, 10.0f, testkit::kChainedTolerance);
  }
}

TEST(UnequalScale, ScanScalingKeepsOrDropsByKind) {
  const UnequalScale scale = unequalScaleOf(stretchX(3.0f));
  EXPECT_FLOAT_EQ(scale.larger, 3.0f);
  EXPECT_FLOAT_EQ(scale.smaller, 1.0f);
  EXPECT_FLOAT_EQ(scale.tolerance, 0.254f);
  struct Case {
    ItemKind kind;
    bool kept;
  };
  for (const Case c : {Case{ItemKind::Text, true}, Case{ItemKind::Bezier, true}, Case{ItemKind::Section, true},
                       Case{ItemKind::End, true}, Case{ItemKind::Con, true}, Case{ItemKind::Mask, true},
                       Case{ItemKind::Image, true}, Case{ItemKind::Arrow, false}, Case{ItemKind::Distance, false},
                       Case{ItemKind::Radius, false}, Case{ItemKind::FileWin, false}}) {
    // A dropped kind shows up as a null result. Bare items with just a kind are enough here, since
    // only keeping or dropping is checked.
    ItemListPtr out(scaleItemUnequal(scale, newItemOf<Item>(c.kind)));
    EXPECT_EQ(out != nullptr, c.kept) << static_cast<int>(c.kind);
  }
  ItemListPtr arc(scaleItemUnequal(scale, halfCircle()));
  EXPECT_GT(linesOf(arc.get()).size(), 1u);
}

TEST(UnequalScale, BridgedArcKeepsOneBridgePerGroupOnItsMiddlePiece) {
  LineItem* arc = halfCircle();
  auto* set = new BridgeSet;
  set->bridgeCount = 2;
  // The mapped half ellipse is about 48 long in total, so a width of 50 cannot fit and has to be
  // cut down.
  set->bridgeWidth = 50.0f;  // wider than any piece
  set->refCount = 1;
  arc->bridges = set;
  ItemListPtr pieces(arcPieces(stretchX(2.0f), 2.0f, 1.0f, 0.0508f, arc, true));
  const auto lines = linesOf(pieces.get());
  const int n = static_cast<int>(lines.size());
  // An odd multiple of the bridge count.
  ASSERT_EQ(n % 2, 0);
  // Each of the two bridges gets a group of n / 2 pieces, and an odd group has one exact middle
  // piece to carry it.
  ASSERT_EQ((n / 2) % 2, 1);
  const int group = n / 2;
  for (int i = 0; i < n; ++i) {
    // With n = 6 the group is 3 and the test picks i = 1 and i = 4, the middle of each group.
    const bool middle = (i + 1) % group == group / 2 + 1;
    ASSERT_EQ(lines[static_cast<size_t>(i)]->bridges != nullptr, middle) << i;
    if (middle) {
      // One bridge on each of the two middle pieces keeps the arc's total of 2.
      EXPECT_EQ(lines[static_cast<size_t>(i)]->bridges->bridgeCount, 1);
      // The requested width is limited to 0.8 of the piece's own length, which leaves part of the
      // piece outside the bridge.
      EXPECT_NEAR(lines[static_cast<size_t>(i)]->bridges->bridgeWidth,
                  0.8f * lines[static_cast<size_t>(i)]->geometry.length, testkit::kComputedTolerance);
    }
  }
}

}  // namespace unequal_scale_test
}  // namespace
}  // namespace engine
