/*
 * Checks how lines inside a panel are trimmed against its outline: lines running close along it
 * are dropped, lines crossing it are cut there, and wide arcs are split. Coordinates become item
 * lists through one helper, go through the trimming call, and are read back or counted afterwards.
 * The first test calls the dropping step directly on a bare outline and hole list; the other two
 * go through a whole face, where cutting and dropping act together. Results are compared by
 * position, so the tests depend on the list order being kept.
 */
#include "fold/faces/hole_trimming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace hole_trimming_test {

using engine::Item;

struct Line {
  float x0, y0, x1, y1;
};

Item* itemsOf(const std::vector<Line>& lines) {
  std::vector<testkit::Segment> segments;
  for (const Line& l : lines) segments.push_back({{l.x0, l.y0}, {l.x1, l.y1}});
  return testkit::lines(segments);
}

// Closed and counterclockwise from the origin, so the right side runs upward; the case running
// from y 40 down to y 10 therefore goes against it.
const std::vector<Line> kPanel = {{0, 0, 100, 0}, {100, 0, 100, 50}, {100, 50, 0, 50}, {0, 50, 0, 0}};

// Keeps only the end points, so an arc would read back as its chord. Each item must be a line, as
// the result of asLine is used unchecked.
std::vector<Line> linesOf(const Item* list) {
  std::vector<Line> out;
  for (; list; list = list->next) {
    const engine::SegmentGeom& g = engine::asLine(list)->geometry;
    out.push_back({g.start.x, g.start.y, g.end.x, g.end.y});
  }
  return out;
}

TEST(HoleTrimming, LinesAlongTheOutlineWithinTheBoardsReachGo) {
  struct Case {
    const char* name;
    float caliper;
    Line line;
    // The expected return value as well as the line's fate: the call reports whether it dropped
    // something.
    bool dropped;
  } cases[] = {
      {"along the bottom, 0.05 in", 0.0f, {20, 0.05f, 60, 0.05f}, true},
      {"reversed, along the right side", 0.0f, {99.95f, 40, 99.95f, 10}, true},
      {"0.15 in on thin board (reach 0.1)", 0.0f, {20, 0.15f, 60, 0.15f}, false},
      {"0.29 in on board 2 (reach 0.3)", 2.0f, {20, 0.29f, 60, 0.29f}, true},
      {"0.31 in on board 2", 2.0f, {20, 0.31f, 60, 0.31f}, false},
      {"0.7 in on board 7 (reach 0.75)", 7.0f, {20, 0.7f, 60, 0.7f}, true},
      // 0.05 in at its middle but 2 degrees off the outline: cos 0.9994.
      {"slightly slanted", 0.0f, {20, 0.05f - 20 * 0.0349f, 60, 0.05f + 20 * 0.0349f}, true},
      // 10 degrees off: cos 0.985.
      {"slanted", 0.0f, {30, 0.05f - 10 * 0.1763f, 50, 0.05f + 10 * 0.1763f}, false},
  };
  // Board 6.5 already has the 0.75 reach that the board 7 case uses.
  EXPECT_FLOAT_EQ(holeAlongOutlineReach(6.5f), 0.75f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign design;
    design.caliper = c.caliper;
    Item* outline = itemsOf(kPanel);
    // The second line lies at least 15 from each side and must survive, so a count of 1 means that
    // only the tested line went.
    Item* holes = itemsOf({c.line, {40, 20, 60, 30}});
    EXPECT_EQ(dropHolesAlongOutline(&design, outline, &holes), c.dropped);
    EXPECT_EQ(engine::countItems(holes), c.dropped ? 1 : 2);
    engine::freeItemList(&holes);
    engine::freeItemList(&outline);
  }
}

TEST(HoleTrimming, PiecesPastTheOutlineGoOnlyWhenLinesAlongItWent) {
  for (bool along : {false, true}) {
    SCOPED_TRACE(along ? "with a line along the outline" : "without");
    SceneDesign design;
    Face* face = newFace();
    face->outline = itemsOf(kPanel);
    // The first line runs from 10 above the bottom side to 10 below it, so the cut at y 0 gives
    // one piece inside and one outside.
    std::vector<Line> inner = {{10, 10, 10, -10}, {30, 20, 40, 20}};
    if (along) inner.push_back({60, 0.05f, 90, 0.05f});
    face->innerItems = itemsOf(inner);
    EXPECT_EQ(trimFaceInteriorLines(&design, face), along);
    const std::vector<Line> left = linesOf(face->innerItems);
    // The crossing line is cut at the outline either way; its piece below
    // the panel goes with the line along the outline.
    ASSERT_EQ(left.size(), along ? 2u : 3u);
    EXPECT_NEAR(left[0].y0, 10, engine::kPointToleranceD);
    EXPECT_NEAR(left[0].y1, 0, engine::kPointToleranceD);
    if (!along) EXPECT_NEAR(left[1].y1, -10, engine::kPointToleranceD);
    // Last in both rounds, because the line along the outline was added after it and has gone by
    // now.
    EXPECT_NEAR(left.back().x0, 30, engine::kPointToleranceD);
    // The outline keeps its four sides.
    EXPECT_EQ(engine::countItems(face->outline), 4);
    engine::freeItemList(&face->outline);
    freeFace(&face);
  }
}

TEST(HoleTrimming, ArcsWiderThanAHalfCircleAreCutInTwo) {
  SceneDesign design;
  Face* face = newFace();
  face->outline = itemsOf(kPanel);
  const float pi = 3.1415927f;
  for (float sweep : {1.5f * pi, pi - 0.01f}) {
    SCOPED_TRACE(sweep);
    engine::LineItem* arc = engine::makeLine({60, 25}, {50, 15});
    // Ends 14.14 apart with a sweep of 1.5 pi give radius 10, so the arc stays inside the panel
    // and only its width can cause a cut.
    arc->geometry = engine::segmentWithSweep({60, 25}, {50, 15}, sweep);
    arc->typeCode = 1;
    face->innerItems = arc;
    EXPECT_FALSE(trimFaceInteriorLines(&design, face));
    // The limit sits between the two sweeps tried: 1.5 pi is split, pi - 0.01 stays whole.
    const bool wide = sweep > pi - 0.005f;
    ASSERT_EQ(engine::countItems(face->innerItems), wide ? 2 : 1);
    if (wide) {
      const engine::SegmentGeom& a = engine::asLine(face->innerItems)->geometry;
      const engine::SegmentGeom& b = engine::asLine(face->innerItems->next)->geometry;
      // Half of 1.5 pi each; the sign is left out, so only the size of the sweep is checked.
      EXPECT_NEAR(std::fabs(a.sweep), 0.75f * pi, testkit::kComputedTolerance);
      EXPECT_NEAR(std::fabs(b.sweep), 0.75f * pi, testkit::kComputedTolerance);
      EXPECT_NEAR(a.end.x, b.start.x, engine::kPointTolerance);
      EXPECT_NEAR(a.end.y, b.start.y, engine::kPointTolerance);
      EXPECT_NEAR(b.end.x, 50.0f, engine::kPointTolerance);
      EXPECT_NEAR(b.end.y, 15.0f, engine::kPointTolerance);
    }
    engine::freeItemList(&face->innerItems);
  }
  engine::freeItemList(&face->outline);
  freeFace(&face);
}

}  // namespace hole_trimming_test
}  // namespace
}  // namespace fold
