/*
 * Checks lengths of items and lists, and the CurveForm that gives lines, arcs and cubics one
 * common parameter from 0 to 1. itemToCurve fills the form, which evalCurvePoint and
 * evalCurveFrame then evaluate; curvePieceToItem turns a stretch of it back into an item. The
 * frame's tangent has unit length, and its speed is the rate of travel per unit of parameter.
 */
#include "engine/geometry/curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace curves_test {

// Returns a plain value outside any list, so unlike the items made by newItemOf it needs no
// freeing.
BezierItem bezier(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  BezierItem z;
  z.kind = ItemKind::Bezier;
  z.start = p0;
  z.control1 = p1;
  z.control2 = p2;
  z.end = p3;
  return z;
}

// Handles of 0.5523 times the radius make this cubic close to a quarter circle of radius 10.
const BezierItem kQuarter = bezier({10, 0}, {10, 5.523f}, {5.523f, 10}, {0, 10});

TEST(Curves, BezierLengths) {
  EXPECT_FLOAT_EQ(itemLength(nullptr), 0.0f);
  const BezierItem straight = bezier({0, 0}, {1, 0}, {2, 0}, {3, 0});
  EXPECT_NEAR(itemLength(&straight), 3.0f, 1e-6f);
  // Five chord steps with the arc correction come within 1e-4 of the true
  // length 15.7102.
  EXPECT_NEAR(itemLength(&kQuarter), 15.7100f, testkit::kComputedTolerance);
}

TEST(Curves, ListLengthUsesStoredLengthsOfLines) {
  LineItem* line = makeLine({0, 0}, {4, 0});
  line->geometry.length = 5.0f;  // a stored length wins over the ends
  Item* list = line;
  auto* curve = newItemOf<BezierItem>();
  curve->start = {0, 0};
  curve->control1 = {1, 0};
  curve->control2 = {2, 0};
  curve->end = {3, 0};
  line->next = curve;
  line->next->next = newItemOf<TextItem>();
  // The line counts with its stored 5, the curve with 3, and the text adds nothing: 8 in all.
  EXPECT_NEAR(itemListLength(list), 8.0f, testkit::kRoundingTolerance);
  // Frees the three linked items through the head, so the local pointers must not be used
  // afterwards.
  freeItemList(&list);
}

TEST(Curves, FormsOfTheThreeShapes) {
  CurveForm f;
  itemToCurve(kQuarter, f);
  EXPECT_EQ(f.kind, kCurveCubic);
  Point2D p;
  evalCurvePoint(f, 0.5f, p);
  // A good quarter-circle cubic passes the diagonal just outside radius 10.
  EXPECT_NEAR(std::hypot(p.x, p.y), 10.0f, 0.01f);
  CurveFrame frame;
  evalCurveFrame(f, 0.0f, frame);
  EXPECT_NEAR(frame.tangent.x, 0.0f, 1e-6f);
  EXPECT_NEAR(frame.tangent.y, 1.0f, 1e-6f);
  // The derivative of a cubic at its start is three times the vector from the start to the first
  // control point, here (0, 5.523).
  EXPECT_NEAR(frame.speed, 3 * 5.523f, testkit::kComputedTolerance);

  // A clockwise arc: tangent follows the travel, speed is |sweep| r.
  LineItem* arc = makeLine({0, 10}, {10, 0});
  arc->geometry.radius = 10.0f;
  arc->geometry.centre = {0, 0};
  arc->geometry.sweep = -kQuarterTurn;
  arc->geometry.length = 10.0f * kQuarterTurn;
  itemToCurve(*arc, f);
  EXPECT_EQ(f.kind, kCurveArc);
  evalCurveFrame(f, 0.0f, frame);
  EXPECT_NEAR(frame.point.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.point.y, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(frame.tangent.x, 1.0f, 1e-6f);
  EXPECT_NEAR(frame.tangent.y, 0.0f, 1e-6f);
  EXPECT_NEAR(frame.speed, 10.0f * kQuarterTurn, testkit::kComputedTolerance);
  // freeItem takes the address of an Item pointer, so the LineItem pointer is first copied into
  // one of that type.
  Item* dead = arc;
  freeItem(&dead);

  LineItem* line = makeLine({1, 1}, {4, 5});
  itemToCurve(*line, f);
  EXPECT_EQ(f.kind, kCurveLine);
  evalCurveFrame(f, 0.5f, frame);
  EXPECT_NEAR(frame.point.x, 2.5f, 1e-6f);
  // The line runs by (3, 4), length 5: the unit tangent has x = 3 / 5 and the speed is the full
  // length.
  EXPECT_NEAR(frame.tangent.x, 0.6f, 1e-6f);
  EXPECT_NEAR(frame.speed, 5.0f, 1e-6f);
  dead = line;
  freeItem(&dead);
}

TEST(Curves, PieceOfACubicFollowsTheCurve) {
  CurveForm f;
  itemToCurve(kQuarter, f);
  BezierItem piece;
  piece.kind = ItemKind::Bezier;
  curvePieceToItem(f, 0.25f, 0.75f, piece);
  CurveForm g;
  itemToCurve(piece, g);
  for (float s : {0.0f, 0.3f, 0.5f, 1.0f}) {
    Point2D a, b;
    evalCurvePoint(g, s, a);
    // The piece has its own parameter from 0 to 1, so s = 0.5 on it is 0.25 + 0.25 = 0.5 on the
    // whole curve. Comparing at equal s checks the parameter spacing as well as the shape.
    evalCurvePoint(f, 0.25f + 0.5f * s, b);
    EXPECT_NEAR(a.x, b.x, testkit::kComputedTolerance) << s;
    EXPECT_NEAR(a.y, b.y, testkit::kComputedTolerance) << s;
  }
}

}  // namespace curves_test
}  // namespace
}  // namespace engine
