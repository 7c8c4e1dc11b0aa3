// The small routines of fitting creases: a piece crossed by the part's items,
// and open chains lengthened at both ends along their own lines and circles.
#include "fold/faces/crease_gaps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/points.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

const engine::SegmentGeom& geom(const Item* item) { return static_cast<const engine::LineItem*>(item)->geometry; }

TEST(CreaseGaps, PiecesCrossedByTheItems) {
  Item* cut = engine::makeLine({1, -1}, {1, 1});
  const struct {
    Point2D p, q;
    bool crossed;
  } cases[] = {{{0, 0}, {2, 0}, true},        // through the middle
               {{0, 0}, {1.01f, 0}, false},   // at its own end (within 0.02 of it)
               {{1.01f, 0}, {3, 0}, true},    // just after its start (-0.02 allowed)
               {{1.5f, 0}, {3, 0}, false},    // away
               {{1, 0}, {1.003f, 0}, false}}; // shorter than 0.005
  for (const auto& c : cases)
    EXPECT_EQ(segmentCrossesItems(c.p, c.q, cut), c.crossed) << c.p.x << " " << c.q.x;
  engine::freeItemList(&cut);
}

TEST(CreaseGaps, OpenChainsGrowAtBothEnds) {
  Item* chain = engine::makeLine({0, 0}, {10, 0});
  chain->next = engine::makeLine({10, 0}, {10, 5});
  extendChainEnds(1.5f, chain);
  EXPECT_NEAR(geom(chain).start.x, -1.5f, 1e-4);
  EXPECT_NEAR(geom(chain).start.y, 0.0f, 1e-4);
  EXPECT_NEAR(geom(chain->next).end.y, 6.5f, 1e-4);
  EXPECT_NEAR(geom(chain->next).length, 6.5f, 1e-4);
  engine::freeItemList(&chain);

  // A half circle of radius 2 keeps its circle and grows by the distance at
  // each end: its ends turn 0.5 radians further round the centre.
  Item* arc = engine::makeHalfCircle({0, 0}, {4, 0});
  const engine::SegmentGeom before = geom(arc);
  extendChainEnds(1.0f, arc);
  const engine::SegmentGeom& after = geom(arc);
  EXPECT_NEAR(after.length, before.length + 2.0f, 1e-3);
  EXPECT_NEAR(engine::pointDistance(after.start, before.centre), 2.0f, 1e-4);
  EXPECT_NEAR(engine::pointDistance(after.end, before.centre), 2.0f, 1e-4);
  // The chord from the old start to the new start of an arc step of 0.5 rad.
  EXPECT_NEAR(engine::pointDistance(after.start, before.start), 2 * 2.0f * std::sin(0.25f), 1e-3);
  engine::freeItemList(&arc);

  // A closed chain stays as it is.
  Item* square = engine::makeLine({0, 0}, {1, 0});
  square->next = engine::makeLine({1, 0}, {1, 1});
  square->next->next = engine::makeLine({1, 1}, {0, 0});
  extendChainEnds(1.0f, square);
  EXPECT_FLOAT_EQ(geom(square).start.x, 0.0f);
  EXPECT_FLOAT_EQ(geom(square->next->next).end.y, 0.0f);
  engine::freeItemList(&square);
}

}  // namespace
}  // namespace fold
