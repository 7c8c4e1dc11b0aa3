// The annotation commands through the command runner: ARRow, BEZier, MASk,
// BLEND3, TEXt, PARAGraph and the dimension commands, with the items they
// store and the statuses they leave.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/design_geometry/three_line_blend.h"
#include "engine/geometry/line_items.h"
#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/command_params/dimension_options.h"
#include "engine/command_params/type_params.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/text_commands.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace annotation_commands_test {

constexpr float kPi = 3.14159265f;
constexpr float kNear = testkit::kComputedTolerance;

class AnnotationTest : public DrawingFixture {
 protected:
  template <typename T>
  const T* itemAt(int number, ItemTreeNode* section = nullptr) {
    const Item* item = findItem(section ? section : workspace.root, static_cast<int16_t>(number));
    return item && item->kind == T::kKind ? static_cast<const T*>(item) : nullptr;
  }
  const DimensionItem* dimensionAt(int number, ItemTreeNode* section = nullptr) {
    return asDimension(findItem(section ? section : workspace.root, static_cast<int16_t>(number)));
  }
  ItemTreeNode* sectionNamed(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  void expectPoint(Point2D p, float x, float y) {
    EXPECT_NEAR(p.x, x, kNear);
    EXPECT_NEAR(p.y, y, kNear);
  }
};

// ---- MASk ----

TEST_F(AnnotationTest, AMaskTakesTheLowestFreeNumberAndTheConstructionDefaults) {
  ASSERT_EQ(run("MASk 10,10"), "");
  const MaskItem* mask = itemAt<MaskItem>(1);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->typeCode, 34);
  expectPoint(mask->position, 10, 10);
  expectPoint(mask->direction, 1, 0);
  EXPECT_FLOAT_EQ(mask->width, 5.08f);
  EXPECT_FLOAT_EQ(mask->length, 5.08f);
  EXPECT_EQ(view->viewItemNumber, 100);  // the view's numbering goes on unchanged
  ASSERT_EQ(run("MASk 0,0,20,10 AT 0"), "");
  const MaskItem* second = itemAt<MaskItem>(2);
  ASSERT_NE(second, nullptr);
  expectPoint(second->position, 10, 5);
  EXPECT_NEAR(second->length, 20.0f, kNear);
  EXPECT_NEAR(second->width, 10.0f, kNear);
}

TEST_F(AnnotationTest, MaskStatuses) {
  const struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"MASk 1,1 LENgth 0", "UIRERR"},
      {"MASk 1,1 WIDth 0.001", "VSMALL"},
      {"MASk AT 45", "UIPMIS"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.command), c.status) << c.command;
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 1), kNoItemNumber);  // nothing stored
  // The view's own next number 0.01 is free: the mask takes it and the
  // view loses its numbering with the warning "WILNUM" (which the runner
  // reports and answers blank for).
  view->viewItemNumber = 1;
  EXPECT_EQ(run("MASk 3,3"), "");
  EXPECT_NE(itemAt<MaskItem>(1), nullptr);
  EXPECT_EQ(view->flags[1], 0);
}

// ---- ARRow and BEZier ----

TEST_F(AnnotationTest, ArrowsRunFromTheCurrentPositionAndLeaveItAtTheirEnd) {
  view->currentPoint = {2, 3};
  ASSERT_EQ(run("ARRow TO 12,3"), "");
  const ArrowItem* arrow = itemAt<ArrowItem>(100);
  ASSERT_NE(arrow, nullptr);
  expectPoint(arrow->start, 2, 3);
  expectPoint(arrow->end, 12, 3);
  EXPECT_EQ(arrow->sweep, 0.0f);
  EXPECT_FLOAT_EQ(arrow->size, workspace.textDefaults.size);
  expectPoint(view->currentPoint, 12, 3);
  EXPECT_NEAR(view->currentDistance, 10.0f, kNear);
  // Radius under half the chord: a half circle, clockwise for a negative one.
  ASSERT_EQ(run("ARRow FROm 0,0 TO 10,0 RADius 2"), "");
  EXPECT_NEAR(itemAt<ArrowItem>(200)->sweep, kPi, kNear);
  ASSERT_EQ(run("ARRow FROm 0,0 TO 10,0 RADius 0"), "");
  EXPECT_EQ(itemAt<ArrowItem>(300)->sweep, 0.0f);
  // Radius 10 over a chord of 10: 2 asin(1/2), a sixth of a turn... twice.
  ASSERT_EQ(run("ARRow FROm 0,0 TO 10,0 RADius 10"), "");
  EXPECT_NEAR(itemAt<ArrowItem>(400)->sweep, 2.0f * std::asin(0.5f), kNear);
  ASSERT_EQ(run("ARRow FROm 0,0 AT 30 LENgth 10"), "");
  expectPoint(itemAt<ArrowItem>(500)->end, 10 * std::cos(kPi / 6), 5);
}

TEST_F(AnnotationTest, ArrowStatuses) {
  EXPECT_EQ(run("ARRow AT 90 BYX 10"), "UILCON");
  EXPECT_EQ(run("ARRow AT 0 BYY 10"), "UILCON");
  EXPECT_EQ(run("ARRow AT 30"), "UIDMIS");
  EXPECT_EQ(run("ARRow TO 1,1 BY 2,2"), "UIKCON");
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 1), kNoItemNumber);
  view->flags[1] = 0;
  EXPECT_EQ(run("ARRow TO 1,1"), "UILCUR");
}

TEST_F(AnnotationTest, ABezierWithoutControlPointsIsAStraightCubic) {
  EXPECT_EQ(run("BEZier FROm 0,0"), "UIDMIS");
  workspace.textDefaults.lineType = 2;
  workspace.textDefaults.pointage = 3;
  ASSERT_EQ(run("BEZier FROm 0,0 TO 10,0"), "");
  const BezierItem* curve = itemAt<BezierItem>(100);
  ASSERT_NE(curve, nullptr);
  expectPoint(curve->control1, 0, 0);
  expectPoint(curve->control2, 10, 0);
  EXPECT_EQ(curve->typeCode, 2);
  EXPECT_EQ(curve->pointage, 3);
  expectPoint(view->currentPoint, 10, 0);
  EXPECT_NEAR(view->currentAngle, 0.0f, kNear);
  // The direction it leaves is that from the second control point.
  ASSERT_EQ(run("BEZier TO 20,0 CONTROL2 20,-5 TYPe 5 SUBTYPE 258"), "");
  const BezierItem* next = itemAt<BezierItem>(200);
  expectPoint(next->start, 10, 0);
  EXPECT_EQ(next->typeCode, 5);
  EXPECT_EQ(next->subtype, 2);
  EXPECT_NEAR(view->currentAngle, kPi / 2, kNear);
}

// ---- BLEND3 ----

TEST_F(AnnotationTest, BlendThreeRoundsTheMiddleLineIntoATangentArc) {
  ASSERT_EQ(run("FROM 0,10 TO 0,2"), "");
  ASSERT_EQ(run("FROM 0,2 TO 2,0"), "");
  ASSERT_EQ(run("FROM 2,0 TO 10,0"), "");
  ASSERT_EQ(run("BLEND3 1,2,3"), "");
  // By hand: the circle touching x = 0, y = 0 and x + y = 2 on the far side
  // of the middle line has centre (r, r) with r = 2 + sqrt(2).
  const float r = 2.0f + std::sqrt(2.0f);
  const SegmentGeom& a = lineAt(100)->geometry;
  const SegmentGeom& b = lineAt(200)->geometry;
  const SegmentGeom& c = lineAt(300)->geometry;
  ASSERT_FALSE(isStraight(b));
  expectPoint(b.centre, r, r);
  EXPECT_NEAR(b.radius, r, kNear);
  expectPoint(a.start, 0, 10);
  expectPoint(a.end, 0, r);
  expectPoint(b.start, 0, r);
  expectPoint(b.end, r, 0);
  expectPoint(c.start, r, 0);
  expectPoint(c.end, 10, 0);
}

TEST_F(AnnotationTest, BlendThreeTakesAnArcAmongTheThree) {
  // The axes from (0, 10) down and out to (10, 0), joined by an arc of the
  // circle of radius 12 about (10, 10) that crosses both.
  ASSERT_EQ(run("FROM 0,10 TO 0,2"), "");
  insertItemInSection(&workspace, testkit::arc({10, 10}, 12, -2.62f, 0.54f, {.number = 200}), workspace.root,
                      nullptr);
  view->viewItemNumber = 300;
  ASSERT_EQ(run("FROM 2,0 TO 10,0"), "");
  ASSERT_EQ(run("BLEND3 1,2,3"), "");
  // By hand: the circle touching both axes, centre (r, r), inside the
  // circle of radius 12: sqrt(2) (10 - r) = 12 - r, r = 8 - 2 sqrt(2).
  const float r = 8.0f - 2.0f * std::sqrt(2.0f);
  const SegmentGeom& a = lineAt(100)->geometry;
  const SegmentGeom& b = lineAt(200)->geometry;
  const SegmentGeom& c = lineAt(300)->geometry;
  ASSERT_FALSE(isStraight(b));
  expectPoint(b.centre, r, r);
  EXPECT_NEAR(b.radius, r, 1e-3f);
  expectPoint(a.start, 0, 10);
  expectPoint(a.end, 0, r);
  expectPoint(b.start, 0, r);
  expectPoint(b.end, r, 0);
  EXPECT_NEAR(b.sweep, kPi / 2, 1e-3f);  // a quarter turn counterclockwise, as the run turns
  expectPoint(c.start, r, 0);
  expectPoint(c.end, 10, 0);
}

TEST_F(AnnotationTest, BlendThreeKeepsTheFarEndOfALongOuterArc) {
  // x = 0 down to (0, 2), the middle line to (2, 0), then an arc of 103
  // degrees of the circle of radius 15 about (5, 15), turning left as the
  // run does.
  ASSERT_EQ(run("FROM 0,10 TO 0,2"), "");
  ASSERT_EQ(run("FROM 0,2 TO 2,0"), "");
  const float from = -kPi / 2 - 0.6f, sweep = 1.8f;
  insertItemInSection(&workspace, testkit::arc({5, 15}, 15, from, sweep, {.number = 300}), workspace.root,
                      nullptr);
  const Point2D farEnd{5 + 15 * std::cos(from + sweep), 15 + 15 * std::sin(from + sweep)};
  ASSERT_EQ(run("BLEND3 1,2,3"), "");
  const SegmentGeom& a = lineAt(100)->geometry;
  const SegmentGeom& b = lineAt(200)->geometry;
  const SegmentGeom& c = lineAt(300)->geometry;
  ASSERT_FALSE(isStraight(b));
  // The circle touches all three: x = 0, the middle line x + y = 2 (on the
  // far side from the origin) and, from inside, the circle of radius 15.
  const float r = b.radius;
  EXPECT_NEAR(b.centre.x, r, 2e-3f);
  EXPECT_NEAR((b.centre.x + b.centre.y - 2) / std::sqrt(2.0f), r, 2e-3f);
  EXPECT_NEAR(15 - pointDistance(b.centre, {5, 15}), r, 2e-3f);
  // The run is joined end to end and turns smoothly at both joins.
  expectPoint(a.start, 0, 10);
  expectPoint(a.end, b.start.x, b.start.y);
  expectPoint(b.end, c.start.x, c.start.y);
  Point2D ta, tb0, tb1, tc;
  segmentEndTangent(a, ta);
  segmentTangentAt(b, b.start, tb0);
  segmentEndTangent(b, tb1);
  segmentTangentAt(c, c.start, tc);
  EXPECT_GT(ta.x * tb0.x + ta.y * tb0.y, 0.999f);
  EXPECT_GT(tb1.x * tc.x + tb1.y * tc.y, 0.999f);
  // The arc keeps its circle and its far end beyond the 80 degrees used.
  expectPoint(c.centre, 5, 15);
  EXPECT_NEAR(c.radius, 15, kNear);
  expectPoint(c.end, farEnd.x, farEnd.y);
}

TEST_F(AnnotationTest, BlendThreeWithAnArcTouchesAllThree) {
  // A clockwise quarter circle about the origin from (0,10) down to (10,0),
  // then a line at -45 degrees and a level one at y = -4.
  ASSERT_EQ(run("FROM 0,10 TO 10,0 RADius -10"), "");
  ASSERT_NEAR(lineAt(100)->geometry.sweep, -kPi / 2, 1e-4f);
  ASSERT_EQ(run("FROM 10,0 TO 14,-4"), "");
  ASSERT_EQ(run("FROM 14,-4 TO 24,-4"), "");
  ASSERT_EQ(run("BLEND3 1,2,3"), "");
  const SegmentGeom& a = lineAt(100)->geometry;
  const SegmentGeom& b = lineAt(200)->geometry;
  const SegmentGeom& c = lineAt(300)->geometry;
  ASSERT_FALSE(isStraight(b));
  // Solved apart (bisection in numpy): radius 7.4015 about (17.0658,
  // 3.4015), outside the arc's circle, 7.4015 from both lines.
  EXPECT_NEAR(b.radius, 7.4015f, kNear);
  expectPoint(b.centre, 17.0658f, 3.4015f);
  expectPoint(a.start, 0, 10);  // the far ends stay
  expectPoint(c.end, 24, -4);
  expectPoint(a.end, 9.8071f, 1.9547f);  // on the arc where the circles touch
  expectPoint(b.start, 9.8071f, 1.9547f);
  expectPoint(b.end, 17.0658f, -4);
  expectPoint(c.start, 17.0658f, -4);
}

TEST(ThreeItemBlend, TheTangentCheckAndCoincidingCrossings) {
  auto line = [](Point2D from, Point2D to) {
    LineItem item;
    segmentFromPoints(from, to, &item.geometry);
    return item;
  };
  // Two perpendicular lines joined by a short middle line: the arc meets
  // both tangentially, so the check passes.
  LineItem a = line({0, 10}, {0, 1}), b = line({0, 1}, {1, 0}), c = line({1, 0}, {10, 0});
  ASSERT_TRUE(blendThreeItems(a, b, c, true));
  EXPECT_FALSE(isStraight(b.geometry));
  EXPECT_NEAR(b.geometry.radius, 1.0f + std::sqrt(0.5f), kNear);
  // A middle line whose two crossings coincide: nothing happens.
  LineItem p = line({0, 10}, {0, 0}), q = line({-5, 0}, {5, 0}), r = line({0, 0}, {10, -10});
  const SegmentGeom before = q.geometry;
  EXPECT_FALSE(blendThreeItems(p, q, r, true));
  EXPECT_TRUE(isStraight(q.geometry));
  EXPECT_NEAR(q.geometry.start.x, before.start.x, kNear);
}

TEST_F(AnnotationTest, BlendThreeRefusesOtherItemsAndMissingCrossings) {
  ASSERT_EQ(run("FROM 0,0 TO 10,0"), "");
  ASSERT_EQ(run("TEXt 'T' POSition 5,5"), "");
  ASSERT_EQ(run("FROM 0,5 TO 10,5"), "");
  EXPECT_EQ(run("BLEND3 1,2,3"), "UILDAT");
  // Three parallel lines never cross.
  ASSERT_EQ(run("FROM 0,9 TO 10,9"), "");
  EXPECT_EQ(run("BLEND3 1,3,4"), "UILCON");
  expectPoint(lineAt(300)->geometry.start, 0, 5);  // nothing changed
}

// ---- TEXt ----

TEST_F(AnnotationTest, TextNeedsAPositionAndLeavesTheCurrentPositionThere) {
  EXPECT_EQ(run("TEXt 'NOWHERE'"), "UIPMIS");
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 1), kNoItemNumber);
  ASSERT_EQ(run("TEXt 'HELLO' POSition 5,6 SIZe 4 ORIent 90"), "");
  const TextItem* text = itemAt<TextItem>(100);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(stringToStd(text->text), "HELLO");
  EXPECT_FLOAT_EQ(text->placement.size, 4.0f);
  EXPECT_NEAR(text->placement.angle, kPi / 2, 1e-5f);
  expectPoint(view->currentPoint, 5, 6);
  EXPECT_NEAR(view->currentAngle, kPi / 2, 1e-5f);
  EXPECT_FLOAT_EQ(view->currentDistance, 4.0f);
  // A following arrow starts there.
  ASSERT_EQ(run("ARRow TO 15,6"), "");
  expectPoint(itemAt<ArrowItem>(200)->start, 5, 6);
}

TEST_F(AnnotationTest, AColouredTextGoesIntoItsOwnColourSection) {
  view->viewItemNumber = 1200;
  ASSERT_EQ(run("TEXt 'RED' POSition 1,1 CMYK 0,100,100,0"), "");
  ItemTreeNode* colour = sectionNamed("COLOR12");
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(colour->record, nullptr);
  EXPECT_GT(colour->record->sectionClass, 1000);
  EXPECT_LT(colour->record->sectionClass, 2000);
  const TextItem* text = itemAt<TextItem>(100, colour);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(stringToStd(text->text), "RED");
}

// ---- PARAGraph ----

TEST_F(AnnotationTest, ALineBreakMakesTwoLinesOneAndAHalfSizesApart) {
  ASSERT_EQ(run("TEXt 'AB{nl}CD' POSition 0,0"), "");
  ASSERT_EQ(run("PARAGraph 1"), "");
  ItemTreeNode* paragraph = sectionNamed("T");
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->record->sectionClass, 1000);
  const TextItem* first = itemAt<TextItem>(100, paragraph);
  const TextItem* second = itemAt<TextItem>(200, paragraph);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(stringToStd(first->text), "AB");
  EXPECT_EQ(stringToStd(second->text), "CD");
  const float size = first->placement.size;
  EXPECT_NEAR(first->placement.position.x, second->placement.position.x, kNear);
  EXPECT_NEAR(first->placement.position.y - second->placement.position.y, 1.5f * size, kNear);
}

TEST_F(AnnotationTest, ParagraphVariablesFlagWhereTheLinesDisagree) {
  ASSERT_EQ(run("TEXt 'ONE' POSition 0,10 SIZe 2"), "");
  ASSERT_EQ(run("TEXt 'TWO' POSition 0,7 SIZe 2.04"), "");
  ASSERT_EQ(run("TEXt 'THREE' POSition 0,4 SIZe 2"), "");
  ASSERT_EQ(run("PARAGraph 1..3 VARiable P."), "");
  float error = -1.0f, lines = 0.0f, lead = 0.0f;
  platform::StatusWord status;
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, status, "P.ERROR", error), 1);
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, status, "P.NLINES", lines), 1);
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, status, "P.LEAD", lead), 1);
  EXPECT_EQ(error, 128.0f);  // flag 2: one size 2 % off
  EXPECT_EQ(lines, 3.0f);
  EXPECT_NEAR(lead, 1.5f, kNear);  // 3 apart at size 2
  std::string second;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, status, "P.L2$", second), 1);
  EXPECT_EQ(second, "TWO");
}

TEST_F(AnnotationTest, WordsAreBrokenAgainToTheWidth) {
  // A measure of 1 per character at size 2: "one two" measures 7, whose
  // effective width at width scale 1 is 7.
  auto measure = [](const std::string& text) { return static_cast<float>(text.size()); };
  const struct {
    std::vector<std::string> lines;
    float width;
    float widthScale;
    std::vector<std::string> expected;
  } cases[] = {
      {{"one two three"}, 7.0f, 1.0f, {"one two", "three"}},
      {{"one two three"}, 6.99f, 1.0f, {"one", "two", "three"}},
      {{"one two three"}, 6.996f, 1.0f, {"one two", "three"}},  // within the 0.005 allowance
      {{"one", "two three"}, 100.0f, 1.0f, {"one two three"}},
      {{"unbreakable word"}, 3.0f, 1.0f, {"unbreakable", "word"}},
      // (7 - 1.06) * 0.5 + 1.06 = 4.03: two words fit in 4.1 at half width.
      {{"one two three"}, 4.1f, 0.5f, {"one two", "three"}},
      {{"  spaced   out  "}, 100.0f, 1.0f, {"spaced out"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wrapWords(c.lines, c.width, 2.0f, c.widthScale, measure), c.expected) << c.width;
}

TEST_F(AnnotationTest, ParagraphWithoutTextsIsRefused) {
  ASSERT_EQ(run("FROM 0,0 TO 1,0"), "");
  EXPECT_EQ(run("PARAGraph 1"), "UILNEX");
}

// ---- dimension commands ----

TEST_F(AnnotationTest, DistanceFromTheCurrentPositionAndBetweenPoints) {
  ASSERT_EQ(run("FROM 0,0 TO 10,0"), "");
  ASSERT_EQ(run("FROM 0,5 TO 10,5"), "");
  // Form 0: from the current position (10, 5), going along x, to line 1.
  ASSERT_EQ(run("DIStance 1"), "");
  const DimensionItem* fromHere = dimensionAt(300);
  ASSERT_NE(fromHere, nullptr);
  EXPECT_EQ(fromHere->kind, ItemKind::Distance);
  EXPECT_NEAR(fromHere->value, 5.0f, kNear);
  // Form 5: two points, measured along AT 0; the second end goes level with
  // the first, and without CP the current position follows it.
  ASSERT_EQ(run("DIStance (0,0),(10,3) AT 0"), "");
  const DimensionItem* between = dimensionAt(400);
  ASSERT_NE(between, nullptr);
  EXPECT_NEAR(between->value, 10.0f, kNear);
  expectPoint(between->points[1], 10, 0);
  expectPoint(view->currentPoint, 10, 0);
  const Point2D before = view->currentPoint;
  ASSERT_EQ(run("DIStance (0,0),(4,0) CP"), "");
  expectPoint(view->currentPoint, before.x, before.y);
}

TEST_F(AnnotationTest, NewDimensionsTakeTheWorkspacesDimensionStyle) {
  workspace.drawingDefaults.dimension.headType = 3;
  workspace.drawingDefaults.dimension.headSize = 4;
  workspace.drawingDefaults.dimension.lineWidth = 0.3f;
  ASSERT_EQ(run("DIStance (0,0),(10,0)"), "");
  const DimensionItem* dim = dimensionAt(100);
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->typeCode, 20);  // the style names no font
  EXPECT_EQ(dim->head, 3);
  EXPECT_EQ(dim->cleared[0], 4);
  EXPECT_FLOAT_EQ(dim->width, 0.3f);
}

TEST_F(AnnotationTest, DimensionStatusesAtCommandLevel) {
  ASSERT_EQ(run("FROM 0,0 TO 10,0"), "");
  ASSERT_EQ(run("FROM 0,0 TO 10,1"), "");
  ASSERT_EQ(run("FROM 20,0 TO 20,0.05"), "");
  const struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"DIStance 1,2", "UINPLL"},
      {"DIStance (0,0),(0,5) AT 0", "UIDZER"},
      {"DIStance 1,3", "UILSHT"},
      {"RADius 1", "UILARC"},
      {"ANGle 1 HORizontal 0,0 VERtical 0,0", "UIDSUR"},
      {"ANGle 1,2 HORizontal 0,0", "UIDSUR"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.command), c.status) << c.command;
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 400), kNoItemNumber);
}

TEST_F(AnnotationTest, AngleBetweenTwoLinesAndDiameterOfAnArc) {
  ASSERT_EQ(run("FROM 0,0 TO 10,0"), "");
  ASSERT_EQ(run("FROM 0,0 TO 0,10"), "");
  ASSERT_EQ(run("ANGle 1,2"), "");
  const DimensionItem* angle = dimensionAt(300);
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->kind, ItemKind::Angle);
  EXPECT_NEAR(angle->value, 90.0f, 1e-3f);
  storeArc(400, {15, 0}, {5, 0}, 5, kPi);
  view->viewItemNumber = 500;
  ASSERT_EQ(run("DIAmeter 4"), "");
  const DimensionItem* diameter = dimensionAt(500);
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(diameter->kind, ItemKind::Diameter);
  EXPECT_NEAR(diameter->value, 10.0f, kNear);
  ASSERT_EQ(run("RADius 4"), "");
  EXPECT_NEAR(dimensionAt(600)->value, 5.0f, kNear);
}

TEST_F(AnnotationTest, KeptDimensionsGoIntoTempdimsAndLeaveThePositionAlone) {
  view->currentPoint = {7, 7};
  ASSERT_EQ(run("DIStance (0,0),(5,0) KEEp"), "");
  ASSERT_EQ(run("DIStance (0,0),(6,0) KEEp"), "");
  ItemTreeNode* kept = sectionNamed("TEMPDIMS");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->record->sectionClass, 99);
  EXPECT_EQ(kept->firstNumber, 29300);
  ASSERT_NE(dimensionAt(100, kept), nullptr);
  ASSERT_NE(dimensionAt(110, kept), nullptr);
  EXPECT_NEAR(dimensionAt(110, kept)->value, 6.0f, kNear);
  expectPoint(view->currentPoint, 7, 7);
  EXPECT_EQ(view->showTemporaryDimensions, 1);
  EXPECT_EQ(itemNumberAtOrAfter(workspace.root, 1), 29300);  // nothing else stored
}

TEST_F(AnnotationTest, TheMeasureScaleScalesTheValue) {
  workspace.textDefaults.dimensionFactor = 2.0f;
  ASSERT_EQ(run("DIStance (0,0),(5,0)"), "");
  EXPECT_NEAR(dimensionAt(100)->value, 10.0f, kNear);
}

TEST_F(AnnotationTest, DefaultFormatAndMeasureScaleFromBdefault) {
  ASSERT_EQ(run("BDEfault FORmat 8:3/ SCAle 2"), "");  // fractions 3 deep, as the parser packs them
  EXPECT_EQ(std::tolower(workspace.textDefaults.formatLetter), 'f');
  EXPECT_EQ(workspace.textDefaults.numberFormat, 3);
  EXPECT_FLOAT_EQ(workspace.textDefaults.dimensionFactor, 2.0f);
  EXPECT_EQ(run("BDEfault FORmat 8:7"), "UIDINV");  // 7 decimals
  EXPECT_EQ(workspace.textDefaults.numberFormat, 3);
  // The measure scale then scales what new dimensions measure.
  ASSERT_EQ(run("DIStance (0,0),(5,0)"), "");
  EXPECT_NEAR(dimensionAt(100)->value, 10.0f, kNear);
}

TEST_F(AnnotationTest, TrueTypeStyleWordsOfTheFontOption) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"TTF R", 1}, {"TTF B", 2}, {"TTF I", 3}, {"TTF BI", 4}, {"TTF B ", 0}, {"ARIAL", 0}};
  EngineGlobals& g = engineGlobals();
  for (const auto& c : cases) {
    clearCommandState(g);
    ASSERT_TRUE(pushText(g, c.text));
    recordOptionParameter(g, kOptionFont);
    std::string text;
    EXPECT_EQ(trueTypeStyleCode(&text), c.code) << c.text;
    EXPECT_EQ(text, c.text);
  }
  clearCommandState(g);
  EXPECT_EQ(trueTypeStyleCode(nullptr), 0);  // no FONt
}

}  // namespace annotation_commands_test
}  // namespace
}  // namespace engine
