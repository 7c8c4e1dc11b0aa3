// The far edge of a one-sided curve entry's strip, against strips worked out
// by hand.
#include "fold/solver/strip_edge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace strip_edge {

using engine::Point2D;

class StripEdgeTest : public testing::SceneFixture {};

// The entry spans the rectangle over the chord (0, 0)-(2, 0); the strip
// leaves the x axis. A plain strip rises along the normal to the top of the
// outline, widened by any part of the outline below the axis; a bending
// fold whose rib leans towards the normal moves the chord along its rib
// until it reaches the top.
TEST_F(StripEdgeTest, TheFarEdgeLiesWhereTheStripLeavesTheOutline) {
  struct Case {
    const char* name;
    int32_t mode;
    float bottom;       // the outline's lowest y
    Point2D rib;        // the bend's first rib direction (mode 2)
    Point2D direction;  // expected
    float extent;       // expected, along the direction
  };
  const float r = std::sqrt(0.5f);
  const Case cases[] = {
      {"plain", 0, 0.0f, {0, 0}, {0, 1}, 3.0f},
      {"plain widened", 0, -1.0f, {0, 0}, {0, 1}, 4.0f},
      {"bending along its rib", 2, 0.0f, {r, r}, {r, r}, 3.0f / r},
      {"bending, rib too flat", 2, -0.5f, {1.0f, 0.05f}, {0, 1}, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign* design = addDesign(2);
    Fold* fold = foldAt(design, 1);
    const int32_t three = 3;
    fold->bendData = newBendData(1, &three);
    for (int32_t k = 0; k < 3; ++k) {
      BendPoint& p = fold->bendData->ends[0].points[k];
      p.position = {float(k), 0.0f};
      p.ribFirst = {-c.rib.x, -c.rib.y};
      p.ribSecond = c.rib;
    }
    CurveEntry entry;
    entry.outline.reset(
        engine::ItemListPtr(testkit::rectangle(0.0f, c.bottom, 2.0f, 3.0f, testkit::kMadeLineType)));
    Point2D direction;
    engine::Transform2D toSegment;
    StripSegment chord, edge;
    const float length = oneSidedStripEdge(design, &entry, c.mode, fold, {0, 0}, {2, 0}, {0, 0}, {2, 0},
                                           &direction, &toSegment, &chord, &edge);
    EXPECT_NEAR(length, 2.0f, testkit::kRoundingTolerance);
    testkit::expectNear(direction, c.direction, engine::kPointTolerance);
    EXPECT_EQ(chord.marker, -1);
    EXPECT_NEAR(chord.length, 2.0f, testkit::kRoundingTolerance);
    testkit::expectNear(chord.start, {0, 0}, engine::kPointTolerance);
    testkit::expectNear(edge.start, {c.direction.x * c.extent, c.direction.y * c.extent},
                        engine::kPointTolerance);
    testkit::expectNear(edge.end, {2.0f + c.direction.x * c.extent, c.direction.y * c.extent},
                        engine::kPointTolerance);
    entry.outline.reset();
  }
}

// A slanted segment: the transform takes its start to the origin and its
// direction to +x, and the outline's box is read in that frame.
TEST_F(StripEdgeTest, TheSegmentFrameLaysTheSegmentAlongX) {
  SceneDesign* design = addDesign(1);
  CurveEntry entry;
  // The square of side 2 on the segment from (1, 1) to (1 + 2c, 1 + 2s).
  const float c = 0.6f, s = 0.8f;
  const Point2D a{1, 1}, b{1 + 2 * c, 1 + 2 * s}, n{-s, c};
  const Point2D corners[] = {a, b, {b.x + 2 * n.x, b.y + 2 * n.y}, {a.x + 2 * n.x, a.y + 2 * n.y}};
  engine::ItemListPtr square;
  for (int i = 0; i < 4; ++i) engine::appendItem(square.head(), engine::makeLine(corners[i], corners[(i + 1) % 4]));
  entry.outline.reset(std::move(square));
  engine::Transform2D toSegment;
  StripSegment edge;
  Point2D direction;
  EXPECT_NEAR(oneSidedStripEdge(design, &entry, 0, foldAt(design, 1), a, b, a, b, &direction, &toSegment,
                                nullptr, &edge),
              2.0f, testkit::kRoundingTolerance);
  Point2D p;
  engine::transformPoint(a, toSegment, p);
  testkit::expectNear(p, {0, 0}, engine::kPointTolerance);
  engine::transformPoint(b, toSegment, p);
  testkit::expectNear(p, {2, 0}, engine::kPointTolerance);
  testkit::expectNear(direction, n, engine::kPointTolerance);
  testkit::expectNear(edge.start, corners[3], engine::kPointTolerance);
  testkit::expectNear(edge.end, corners[2], engine::kPointTolerance);
  // Nothing to measure without an outline or a segment.
  EXPECT_EQ(oneSidedStripEdge(design, &entry, 0, nullptr, a, b, a, a, nullptr, nullptr, nullptr, nullptr),
            0.0f);
  entry.outline.reset();
  EXPECT_EQ(oneSidedStripEdge(design, &entry, 0, nullptr, a, b, a, b, nullptr, nullptr, nullptr, nullptr),
            0.0f);
}

}  // namespace strip_edge
}  // namespace fold
