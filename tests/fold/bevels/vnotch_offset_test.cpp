// V-notch lines moved to their fold position by the faces beside them, the
// cut lines of the section following, and the services behind it: the face
// region beside a line, the cut line lying on a line, cut ends carried onto
// an offset line and short run ends absorbed.
#include "fold/bevels/vnotch_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/cursor.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/bevels/bevel_line_services.h"
#include "fold/creases/face_beside.h"
#include "fold/model/face.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace vnotch_offset_test {

using engine::LineItem;
using engine::Point2D;

using testkit::line;

// A 100 x 100 square of cuts parted at x = 50 by a v-notch cut.
struct SquareSection {
  engine::testing::TreeWorkspace ws;
  engine::ItemListPtr pieces;
  engine::Item* outline = nullptr;
  LineItem* bottom = nullptr;
  SquareSection() {
    const Point2D c[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int k = 0; k < 4; ++k) {
      LineItem* edge = line(c[k], c[(k + 1) % 4], 1);
      if (k == 0) bottom = edge;
      ws.add(edge);
      engine::appendItem(&outline, line(c[k], c[(k + 1) % 4], 1));
    }
    ws.add(line({50, 0}, {50, 100}, 268));
    engine::SectionCursor section;
    engine::setSectionCursor(&ws.workspace, ws.root(), &section);
    pieces = collectFaceLinePieces(&ws.workspace, section);
  }
  ~SquareSection() {
    engine::freeItemList(&outline);
  }
  VNotchOffset request(float width, bool split = false) const {
    VNotchOffset r;
    r.workspace = &ws.workspace;
    r.section = ws.root();
    r.faceLines = pieces.get();
    r.outline = outline;
    r.width = width;
    r.alreadySplit = split;
    return r;
  }
};

double outlineArea(Face* face) {
  const double area = face ? engine::itemListSignedArea(face->outline) : 0.0;
  if (face) {
    engine::freeItemList(&face->outline);
    freeFaceList(&face);
  }
  return area;
}

TEST(FaceBeside, TheRegionLeftOfTheLine) {
  SquareSection s;
  // Left of an upward line at x = 50 is the left half, of a downward one the
  // right half; below the bottom edge the trace runs round the outside of
  // the square, clockwise.
  Face* left = findFaceBeside(s.pieces.get(), {50, 0}, {50, 100}, {50, 40});
  ASSERT_NE(left, nullptr);
  for (const engine::Item* i = left->outline; i; i = i->next)
    EXPECT_LE(engine::asLine(i)->geometry.start.x, 50.0f + engine::kPointTolerance);
  EXPECT_NEAR(outlineArea(left), 5000.0, 1.0);
  Face* right = findFaceBeside(s.pieces.get(), {50, 100}, {50, 0}, {50, 40});
  ASSERT_NE(right, nullptr);
  for (const engine::Item* i = right->outline; i; i = i->next)
    EXPECT_GE(engine::asLine(i)->geometry.start.x, 50.0f - engine::kPointTolerance);
  EXPECT_NEAR(outlineArea(right), 5000.0, 1.0);
  EXPECT_NEAR(outlineArea(findFaceBeside(s.pieces.get(), {100, 0}, {0, 0}, {25, 0})), -10000.0, 1.0);
  EXPECT_EQ(findFaceBeside(s.pieces.get(), {0, 50}, {100, 50}, {25, 50}), nullptr);
  EXPECT_NEAR(outlineArea(findFaceBeside(s.pieces.get(), {100, 0}, {0, 0}, {50, 0})), -10000.0, 1.0);
  EXPECT_NEAR(outlineArea(findFaceBeside(s.pieces.get(), {0, 0}, {100, 0}, {50, 0})), 5000.0, 1.0);
  EXPECT_NEAR(outlineArea(findFaceBeside(s.pieces.get(), {0, 0}, {100, 0}, {40, 0})), 5000.0, 1.0);
}

TEST(OffsetSegment, StraightAndArc) {
  engine::SegmentGeom straight = engine::straightSegment({0, 0}, {10, 0});
  EXPECT_NEAR(offsetSegment(straight, {0, 1}, 2.0f), 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(straight.start.y, 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(straight.end.y, 2.0f, testkit::kRoundingTolerance);
  // A counterclockwise quarter of radius 10 about the origin grows to 12.
  LineItem* arc = engine::makeCircle({0, 0}, 20.0f, 2);
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = 10.0f * 1.5707964f;
  const float length = offsetSegment(arc->geometry, {0, 0}, 2.0f);
  EXPECT_NEAR(length, 12.0f * 1.5707964f, 0.01f);
  EXPECT_NEAR(arc->geometry.start.x, 12.0f, engine::kPointTolerance);
  EXPECT_NEAR(arc->geometry.end.y, 12.0f, engine::kPointTolerance);
  engine::Item* item = arc;
  engine::freeItem(&item);
}

// The working line, its side code and where it and the section's cut on it
// end up.
struct Placed {
  int marker = -1;
  int16_t type = 0;
  float lineY = 0.0f;
  float cutY = 0.0f;
  bool kept = true;
};

Placed placeBottom(Point2D from, Point2D to, float width, int16_t type = 268) {
  SquareSection s;
  engine::Item* lines = line(from, to, type);
  offsetvnotchlines1(s.request(width), &lines);
  Placed p;
  p.kept = lines != nullptr;
  if (lines) {
    p.marker = engine::asLine(lines)->marker;
    p.type = lines->typeCode;
    p.lineY = engine::asLine(lines)->geometry.start.y;
  }
  p.cutY = s.bottom->geometry.start.y;
  engine::freeItemList(&lines);
  return p;
}

TEST(VNotchOffset, OneFaceSideMovesTheLineAndItsCut) {
  // Right to left along the bottom edge: the face lies on the second side,
  // the line runs against its outline (K), so with width -2 the side code is
  // 10 and the line and the cut under it move 2 into the face.
  Placed in = placeBottom({100, 0}, {0, 0}, -2.0f);
  EXPECT_EQ(in.marker, 10);
  EXPECT_NEAR(in.lineY, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(in.cutY, 2.0f, testkit::kComputedTolerance);
  // Width 0: the side code is set (a width not below 0 sets M), nothing
  // moves.
  Placed zero = placeBottom({100, 0}, {0, 0}, 0.0f);
  EXPECT_EQ(zero.marker, 15);
  EXPECT_NEAR(zero.lineY, 0.0f, 1e-6f);
  EXPECT_NEAR(zero.cutY, 0.0f, 1e-6f);
  // Width 2 would move it off the board: a line on the outline is dropped.
  Placed out = placeBottom({100, 0}, {0, 0}, 2.0f);
  EXPECT_FALSE(out.kept);
  EXPECT_NEAR(out.cutY, 0.0f, 1e-6f);
  // Left to right the face is on the first side: the cut type's rule keeps
  // the line where it is (side code 5: with the outline, width -2).
  Placed along = placeBottom({0, 0}, {100, 0}, -2.0f);
  EXPECT_EQ(along.marker, 5);
  EXPECT_NEAR(along.lineY, 0.0f, 1e-6f);
}

TEST(VNotchOffset, FacesOnBothSidesAndSplitLines) {
  SquareSection s;
  engine::Item* lines = line({50, 0}, {50, 100}, 268);
  lines->next = line({0, 0}, {100, 0}, 268);
  engine::asLine(lines)->marker = kFacesOnBothSides;
  engine::asLine(lines->next)->marker = 5;
  offsetvnotchlines1(s.request(-2.0f, true), &lines);
  // The middle line has a face on each side: code 3, not moved. The split
  // pass leaves the line whose code is not 3 alone.
  EXPECT_EQ(engine::asLine(lines)->marker, kFacesOnBothSides);
  EXPECT_NEAR(engine::asLine(lines)->geometry.start.x, 50.0f, 1e-6f);
  EXPECT_EQ(engine::asLine(lines->next)->marker, 5);
  EXPECT_NEAR(engine::asLine(lines->next)->geometry.start.y, 0.0f, 1e-6f);
  engine::freeItemList(&lines);
}

TEST(BevelLineServices, CutEndsFollowTheOffsetLine) {
  engine::testing::TreeWorkspace ws;
  LineItem* onLine = line({30, -20}, {30, 0}, 1);
  LineItem* short003 = line({60, -20}, {60, -0.03f}, 1);
  ws.add(onLine);
  ws.add(short003);
  engine::ItemListPtr vnotch(line({0, 0}, {100, 0}, 268));
  moveCutEndsToOffsetLine(vnotch.get(), {0, 1}, 2.0f, ws.root());
  EXPECT_NEAR(onLine->geometry.end.y, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(onLine->geometry.end.x, 30.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(onLine->geometry.length, 22.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(short003->geometry.end.y, -0.03f, 1e-6f);
  // The cut lying on a line is found by its midpoint; one beside it is not.
  ws.add(line({10, 0.004f}, {90, 0.004f}, 1));
  engine::ItemTreeNode* leaf = nullptr;
  EXPECT_NE(findCutOnItem(ws.root(), vnotch.get(), &leaf), nullptr);
  EXPECT_NE(leaf, nullptr);
  engine::ItemListPtr beside(line({0, 1}, {100, 1}, 268));
  EXPECT_EQ(findCutOnItem(ws.root(), beside.get(), nullptr), nullptr);
}

TEST(BevelLineServices, AShortRunEndIsAbsorbedOnlyWhenCrossedSteeply) {
  for (bool steep : {true, false}) {
    SCOPED_TRACE(steep);
    engine::testing::TreeWorkspace ws;
    LineItem* sectionA = line({0, 0}, {1, 0}, 268);
    LineItem* sectionZ = line({1, 0}, {50, 0}, 268);
    ws.add(sectionA);
    ws.add(sectionZ);
    engine::Item* list = line({0, 0}, {1, 0}, 268);
    list->next = line({1, 0}, {50, 0}, 268);
    // A cut through the joint: upright (sine 1, room 12.7) or nearly along
    // the run (sine 0.2).
    list->next->next = steep ? line({1, -10}, {1, 10}, 1) : line({-9, -2}, {11, 2}, 1);
    engine::ItemListPtr a(line({0, 0}, {1, 0}, 268));
    engine::ItemListPtr z(line({1, 0}, {50, 0}, 268));
    const bool merged =
        absorbShortRunEnd(&ws.workspace, &list, ws.root(), {1, 0}, engine::asLine(a.get()), engine::asLine(z.get()));
    EXPECT_EQ(merged, steep);
    EXPECT_EQ(engine::countItems(list), steep ? 2 : 3);
    const LineItem* run = engine::asLine(steep ? list : list->next);
    EXPECT_NEAR(run->geometry.start.x, steep ? 0.0f : 1.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(run->geometry.end.x, 50.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(sectionZ->geometry.start.x, steep ? 0.0f : 1.0f, testkit::kRoundingTolerance);
    EXPECT_EQ(sectionA->typeCode, steep ? 0 : 268);
    engine::freeItemList(&list);
  }
}

}  // namespace vnotch_offset_test
}  // namespace
}  // namespace fold
