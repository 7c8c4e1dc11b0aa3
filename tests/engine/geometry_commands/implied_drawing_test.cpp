// The implied drawing command drawn through command text on a fresh
// workspace: straight lines from the current point, the facts a line needs,
// tangents to circles, MOVe and REVerse, and the numbering it leaves.
#include "engine/geometry_commands/implied_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing_fixture.h"
#include "engine/base/bridge_set.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/geometry_commands/geometry_commands.h"
#include "engine/parser/keywords.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "frontend/command_runner.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace implied_drawing_test {

using DrawingTest = DrawingFixture;

// Each word is looked up by its text and has to give the constant of that option, so a keyword
// table and constants that drift apart fail here, with the word printed.
TEST(DrawingOptions, OptionNumbersAreThoseOfTheKeywordTable) {
  const std::pair<const char*, int> table[] = {
      {"ARC", kOptionArc},         {"AT", kOptionAt},           {"BY", kOptionBy},
      {"BYX", kOptionByX},         {"BYY", kOptionByY},         {"FCC", kOptionFcc},
      {"FCN", kOptionFcn},         {"FINISH", kOptionFinish},   {"FROM", kOptionFrom},
      {"KEEP", kOptionKeep},          {"MOVE", kOptionMove},
         {"RELAX", kOptionRelax},     {"REVERSE", kOptionReverse},
      {"TCC", kOptionTcc},         {"TCN", kOptionTcn},         {"TO", kOptionTo},
      {"TOLINE", kOptionToLine},   {"TOLINEOFF", kOptionToLineOff}, {"TOX", kOptionToX},
      {"TOY", kOptionToY},                {"ITEMREF", kOptionItemRef},
              
              {"CS", kOptionCs},
      {"SC", kOptionSc},           {"CIRCLE", kOptionCircle},   {"DIAMETER", kOptionDiameter},
  };
  for (const auto& [word, number] : table) EXPECT_EQ(lookupOptionText(word), number) << word;
  // Words that also abbreviate a plural option come after it in the table.
  const std::pair<const char*, int> plurals[] = {
      {"LENGTHS", kOptionLength}, {"RADIUSS", kOptionRadius},   {"ITEMS", kOptionItem},
      {"TYPES", kOptionType},     {"SUBTYPES", kOptionSubtype}, {"VANGLES", kOptionVAngle},
      {"BRIDGES", kOptionBridge}, {"WIDTHS", kOptionWidth},
  };
  // LENGTHS finds the plural's own entry, which stands directly before the singular one, hence
  // kOptionLength - 1. An entry slipped in between the two would break this.
  for (const auto& [word, number] : plurals) EXPECT_EQ(lookupOptionText(word), number - 1) << word;
}

// Both commands work on one workspace: the second takes its start and its item number from what
// the first leaves behind.
TEST_F(DrawingTest, ToDrawsFromTheCurrentPointAndMovesItOn) {
  ASSERT_EQ(run("TO 10,20"), "");
  const LineItem* line = lineAt(100);
  ASSERT_NE(line, nullptr);
  // A straight line is stored with radius -1; an arc has a positive radius, whichever way it
  // turns.
  EXPECT_FLOAT_EQ(line->geometry.radius, -1.0f);
  EXPECT_NEAR(line->geometry.start.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.end.x, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.end.y, 20.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.length, std::hypot(10.0f, 20.0f), testkit::kComputedTolerance);
  EXPECT_EQ(line->typeCode, 1);  // the workspace's current line type
  EXPECT_EQ(line->pointage, 2);
  EXPECT_NEAR(view->currentPoint.x, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view->currentPoint.y, 20.0f, testkit::kRoundingTolerance);
  // Item numbers go up in hundreds, and command text names an item in units of a hundred, so item
  // 100 is typed as 1.
  EXPECT_EQ(view->viewItemNumber, 200);
  // BY is measured from the current point: 10,20 plus 5,0 gives an end at 15,20.
  ASSERT_EQ(run("BY 5,0"), "");
  const LineItem* second = lineAt(200);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->geometry.start.y, 20.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(second->geometry.end.x, 15.0f, testkit::kRoundingTolerance);
}

// An angle and one further fact fix the line. At 45 degrees x = 5 gives y = 5; at 90 a length of 3
// ends at 0,3; at 270 the line drops from 1,5 to y = 1 and keeps x = 1.
TEST_F(DrawingTest, AngleWithOneCoordinateOrALength) {
  ASSERT_EQ(run("FROM 0,0 AT 45 TOX 5"), "");
  EXPECT_NEAR(lineAt(100)->geometry.end.y, 5.0f, testkit::kComputedTolerance);
  ASSERT_EQ(run("FROM 0,0 AT 90 LENGTH 3"), "");
  EXPECT_NEAR(lineAt(200)->geometry.end.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(lineAt(200)->geometry.end.y, 3.0f, testkit::kComputedTolerance);
  ASSERT_EQ(run("FROM 1,5 AT 270 TOY 1"), "");
  EXPECT_NEAR(lineAt(300)->geometry.end.x, 1.0f, testkit::kComputedTolerance);
}

// Angle, length, end x and end y are the facts. In these rows UILUND answers too few of them,
// UILLDF too many or a wrong combination, and UILCON a pair that cannot meet, such as a horizontal
// line from y = 0 that should reach y = 5.
TEST_F(DrawingTest, FactsThatDoNotMakeOneLineAreRefusedAndStoreNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"FROM 0,0 AT 90 TOX 5", "UILCON"},        // vertical with only x known
      {"FROM 0,0 AT 0 TOY 5", "UILCON"},
      {"AT 30 LENGTH 10 TO 5,5", "UILLDF"},      // four facts
      {"TOX 5 TOY 6", "UILLDF"},                 // a whole point is given with TO
      {"TO 5,5 FINISH 30", "UILLDF"},
      {"FROM 0,0 AT 30", "UILUND"},
      {"TOX 5", "UILUND"},
      {"RADIUS 5 TOLINE 1", "UIKCON"},
      {"TO 2000000,0", "UILSIZ"},
      {"TO 5,5 MOVE BRIDGE 2", "UILMOV"},
  };
  for (const auto& [text, code] : cases) {
    EXPECT_EQ(run(text), code) << text;
    // The rows share one workspace, so an item left behind by one row would fail the later rows as
    // well. An empty root reports 0.
    EXPECT_EQ(lastItemNumber(workspace.root), 0) << text;
  }
}

TEST_F(DrawingTest, MoveStoresNothingAndReverseLeavesTheStartWithTheAngleBack) {
  ASSERT_EQ(run("FROM 1,1 TO 5,1 MOVE"), "");
  EXPECT_EQ(lastItemNumber(workspace.root), 0);
  EXPECT_NEAR(view->currentPoint.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view->currentDistance, 4.0f, testkit::kRoundingTolerance);
  // This starts from 5,1, where the first move ended. REVERSE swaps the ends, so the current point
  // comes back to 5,1 and the angle turns from 90 to 270 degrees, which the view keeps in radians
  // as 1.5 pi.
  ASSERT_EQ(run("TO 5,5 MOVE REVERSE"), "");
  EXPECT_EQ(lastItemNumber(workspace.root), 0);
  EXPECT_NEAR(view->currentPoint.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view->currentPoint.y, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view->currentAngle, 1.5f * 3.14159265f,
              testkit::kComputedTolerance);  // pointing back down the line
}

// Without MOVE, REVERSE shows in the stored item itself: it runs from 7,2 to 1,2.
TEST_F(DrawingTest, ReverseDrawsTheLineTheOtherWay) {
  ASSERT_EQ(run("FROM 1,2 TO 7,2 REVERSE"), "");
  const LineItem* line = lineAt(100);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->geometry.start.x, 7.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.end.x, 1.0f, testkit::kRoundingTolerance);
}

TEST_F(DrawingTest, FromACircleGivenByCentreStoresTheCircleAndATangentLine) {
  view->currentPoint = Point2D{};
  ASSERT_EQ(runParsed({{kOptionFcc, {0, 0, -5}}, {kOptionTo, {20, 0}}}), "");
  const LineItem* circle = lineAt(100);
  const LineItem* line = lineAt(200);
  ASSERT_NE(circle, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(circle->geometry.radius, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(circle->geometry.sweep, -2.0f * 3.14159265f,
              testkit::kComputedTolerance);  // a full turn clockwise
  const Point2D t = line->geometry.start;
  EXPECT_NEAR(std::hypot(t.x, t.y), 5.0f, testkit::kChainedTolerance);
  // The end point is 20 from the centre, so the radius to the tangent point has cosine 5 / 20
  // against the x axis: x = 5 * 0.25 = 1.25 and y = sqrt(25 - 1.5625) = 4.841.
  EXPECT_NEAR(t.x, 1.25f, testkit::kChainedTolerance);
  EXPECT_NEAR(t.y, 4.841f, testkit::kChainedTolerance);  // clockwise travel leaves from the upper side
  // The line is tangent: its direction is perpendicular to the radius.
  const float dx = line->geometry.end.x - t.x;
  const float dy = line->geometry.end.y - t.y;
  // The centre is the origin, so t is itself the radius vector and its dot product with the line
  // has to vanish.
  EXPECT_NEAR(dx * t.x + dy * t.y, 0.0f, 1e-2);
  EXPECT_NEAR(line->geometry.end.x, 20.0f, testkit::kRoundingTolerance);
}

TEST_F(DrawingTest, ALineTangentToAnArcItemTrimsTheArcUnlessKeep) {
  // A counterclockwise half circle of radius 5 round the origin.
  storeArc(100, Point2D{5, 0}, Point2D{-5, 0}, 5.0f, 3.14159265f);
  // The arc was put at 100 directly, so the next number is set past it and the line lands at 200.
  view->viewItemNumber = 200;
  // Seen from 0,20 the tangent points are at y = 25 / 20 = 1.25 and x = 4.841 or -4.841.
  // Counterclockwise travel heads for 0,20 from the right-hand one, so the arc keeps about 0.25 of
  // its 3.14 radians.
  ASSERT_EQ(run("FCN 1 TO 0,20"), "");
  const LineItem* line = lineAt(200);
  ASSERT_NE(line, nullptr);
  const LineItem* arc = lineAt(100);
  ASSERT_NE(arc, nullptr);
  // The arc now ends where the line starts.
  EXPECT_NEAR(arc->geometry.end.x, line->geometry.start.x, testkit::kChainedTolerance);
  EXPECT_NEAR(arc->geometry.end.y, line->geometry.start.y, testkit::kChainedTolerance);
  // Trimming has to bring sweep and length along with the end point. The sweep stays positive
  // because the arc keeps its direction.
  EXPECT_NEAR(arc->geometry.length, std::fabs(arc->geometry.sweep) * 5.0f, testkit::kChainedTolerance);
  EXPECT_GT(arc->geometry.sweep, 0.0f);
  const Point2D before = arc->geometry.end;
  // The tangent to 20,20 leaves the circle at another point, so an unchanged end shows that KEEP
  // held off the trimming.
  ASSERT_EQ(run("FCN 1 TO 20,20 KEEP"), "");
  EXPECT_NEAR(lineAt(100)->geometry.end.x, before.x, testkit::kRoundingTolerance);
}

TEST_F(DrawingTest, ChangesAreRecordedOnlyWhileAStepRecords) {
  ASSERT_EQ(run("FROM 0,0 TO 1,0"), "");  // no step open: nothing recorded
  EXPECT_EQ(workspace.undo.undoList, nullptr);
  storeArc(500, Point2D{5, 0}, Point2D{-5, 0}, 5.0f, 3.14159265f);
  view->viewItemNumber = 600;
  ASSERT_NE(beginUndoGroup(&workspace), nullptr);
  // Item 5 is number 500. This one command changes an existing item and adds a new one, so the
  // record has to hold both sides.
  ASSERT_EQ(run("FCN 5 TO 0,20"), "");
  endUndoGroup(&workspace, false);
  ASSERT_NE(workspace.undo.undoList, nullptr);
  const UndoRecord* record = workspace.undo.undoList->records;
  // The arc as it was, before it was trimmed, and the new line.
  ASSERT_NE(record->oldItems, nullptr);
  EXPECT_EQ(record->oldItems->sectionPath, ":");
  EXPECT_EQ(record->oldItems->last, 500);
  ASSERT_NE(asLine(record->oldItems->copies), nullptr);
  // The copy still ends at x = -5, although the item in the section has been trimmed by now.
  EXPECT_NEAR(asLine(record->oldItems->copies)->geometry.end.x, -5.0f, testkit::kRoundingTolerance);
  ASSERT_NE(record->newItems, nullptr);
  EXPECT_EQ(record->newItems->last, 600);
  ASSERT_EQ(run("TO 3,3"), "");  // the step is closed
  // A second entry here would mean that the command run after endUndoGroup was added to the closed
  // step.
  EXPECT_EQ(record->newItems->next, nullptr);
}

TEST_F(DrawingTest, CircleItemsMustBeArcs) {
  ASSERT_EQ(run("FROM 0,0 TO 5,0"), "");
  // Item 1 exists but is straight, while item 7 does not exist; the two cases are told apart by
  // their codes.
  EXPECT_EQ(run("FCN 1 TO 9,9"), "UILCIR");
  EXPECT_EQ(run("FCN 7 TO 9,9"), "UILNEX");
}

TEST_F(DrawingTest, ARoomCheckGuardsTheItemsOfAConstruction) {
  // Number 101 reads as item 1.01. From the next number, 100, up to this arc there is room for a
  // single item, but the command needs one number for the circle and one for the line.
  storeArc(101, Point2D{5, 0}, Point2D{-5, 0}, 5.0f, 3.14159265f);
  view->viewItemNumber = 100;
  EXPECT_EQ(runParsed({{kOptionFcc, {0, 0, 5}}, {kOptionTo, {20, 0}}}), "UILSPA");  // two items, one hundredth of room
  // The refusal covers the whole construction: not even the circle, which would have fitted at
  // 100, is left behind.
  EXPECT_EQ(lineAt(100), nullptr);
}

TEST_F(DrawingTest, LineAttributesComeFromTheOptions) {
  ASSERT_EQ(run("TO 10,0 TYPE 5 POINTAGE 3"), "");
  EXPECT_EQ(lineAt(100)->typeCode, 5);
  EXPECT_EQ(lineAt(100)->pointage, 3);
  ASSERT_EQ(run("TO 20,0 TYPE 268 VANGLE 30"), "");
  EXPECT_EQ(lineAt(200)->pointage, 184);  // (30 + 62) * 2
  ASSERT_EQ(run("TO 30,0 TYPE 268 VANGLE 90"), "");
  // An angle of 90 would give (90 + 62) * 2 = 304; the limit of 248 is the value that 62 degrees
  // gives.
  EXPECT_EQ(lineAt(300)->pointage, 248);  // clamped
}

TEST_F(DrawingTest, BridgesOfANewLine) {
  ASSERT_EQ(run("TO 100,0 BRIDGE 3 WIDTH 2"), "");
  ASSERT_NE(lineAt(100)->bridges, nullptr);
  ASSERT_EQ(run("TO 200,0 BRIDGE 0 WIDTH 2"), "");
  EXPECT_EQ(lineAt(200)->bridges, nullptr);  // BRIdge 0 gives none even with WIDth
  // A width that is too small refuses the whole line, not just its bridges, so number 300 stays
  // unused.
  EXPECT_EQ(run("TO 300,0 WIDTH 0.001"), "UIDINV");
  EXPECT_EQ(lineAt(300), nullptr);
  // The first line is looked at again to show that the later commands left its bridges alone.
  ASSERT_NE(lineAt(100)->bridges, nullptr);
  EXPECT_EQ(lineAt(100)->bridges->bridgeCount, 3);
  EXPECT_FLOAT_EQ(lineAt(100)->bridges->bridgeWidth, 2.0f);
}

TEST_F(DrawingTest, ANegativeBridgeCountIsALeastCount) {
  // Up to 10 long: no bridge; up to 1000: one.
  workspace.bridgeSettings.lineCounts = {10.0f, 1000.0f, 0.0f, 0.0f, 0.0f};
  // The line is 100 long, so the table gives one bridge, and the -2 raises that to two. The next
  // line is also 100 long; there -1 asks for no more than the table already gives, and one bridge
  // stays.
  ASSERT_EQ(runParsed({{kOptionTo, {100, 0}}, {kOptionBridge, {-2}}, {kOptionWidth, {1}}}), "");
  ASSERT_NE(lineAt(100)->bridges, nullptr);
  EXPECT_EQ(lineAt(100)->bridges->bridgeCount, 2);
  ASSERT_EQ(runParsed({{kOptionTo, {200, 0}}, {kOptionBridge, {-1}}, {kOptionWidth, {1}}}), "");
  EXPECT_EQ(lineAt(200)->bridges->bridgeCount, 1);
}

TEST_F(DrawingTest, ToLineEndsOnTheTargetAsDrawnOrExtended) {
  ASSERT_EQ(run("FROM 10,0 TO 10,2"), "");  // item 1: a short vertical line at x = 10
  ASSERT_EQ(run("FROM 0,0 AT 45 TOLINE 1"), "");  // crosses its extension at 10,10
  EXPECT_NEAR(lineAt(200)->geometry.end.x, 10.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(lineAt(200)->geometry.end.y, 10.0f, testkit::kChainedTolerance);
  ASSERT_EQ(run("FROM 0,7 TO 1,7"), "");  // item 3: horizontal at y = 7
  // No angle is needed here: x = 5 and the target's y = 7 fix the end. Item 3 is drawn from x = 0
  // to 1, so its extension counts again.
  ASSERT_EQ(run("FROM 0,0 TOX 5 TOLINE 3"), "");
  EXPECT_NEAR(lineAt(400)->geometry.end.x, 5.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(lineAt(400)->geometry.end.y, 7.0f, testkit::kChainedTolerance);
  EXPECT_EQ(run("FROM 0,0 TO 5,5 TOLINE 1"), "UILUND");  // no direction
  // The angle and the target already fix the end, so the length is one fact too many.
  EXPECT_EQ(run("FROM 0,0 AT 90 TOLINE 3 LENGTH 2"), "UILLDF");
  // Heading up from y = 20, the crossing at y = 7 lies 13 behind the start. A straight target
  // offers no other, so the line is drawn down to it.
  EXPECT_EQ(run("FROM 0,20 AT 90 TOLINE 3"), "");  // behind the start: still the one crossing
  EXPECT_NEAR(lineAt(500)->geometry.end.y, 7.0f, testkit::kChainedTolerance);
}

TEST_F(DrawingTest, ToLineOnACircleTakesTheNearerCrossingAhead) {
  storeArc(100, Point2D{25, 0}, Point2D{25, 0}, 5.0f, 2.0f * 3.14159265f);
  // On a full circle start and end coincide and do not fix the centre, so it is set by hand to
  // 20,0. The circle then crosses the x axis at 15 and 25.
  const_cast<LineItem*>(lineAt(100))->geometry.centre = Point2D{20, 0};
  view->viewItemNumber = 200;
  ASSERT_EQ(run("FROM 0,0 AT 0 TOLINE 1"), "");
  EXPECT_NEAR(lineAt(200)->geometry.end.x, 15.0f, testkit::kChainedTolerance);
  EXPECT_EQ(run("FROM 0,0 AT 90 TOLINE 1"), "UILCON");  // misses the circle
  // Measured from x = 40 the crossings lie at -25 and -15 along the line; -15 is the larger and
  // gives x = 25.
  ASSERT_EQ(run("FROM 40,0 AT 0 TOLINE 1"), "");  // both behind: the larger parameter
  EXPECT_NEAR(lineAt(300)->geometry.end.x, 25.0f, testkit::kChainedTolerance);
}

TEST_F(DrawingTest, ToLineOffMovesTheTargetAndSidesPickACrossing) {
  storeArc(100, Point2D{25, 0}, Point2D{25, 0}, 5.0f, 2.0f * 3.14159265f);
  const_cast<LineItem*>(lineAt(100))->geometry.centre = Point2D{20, 0};
  view->viewItemNumber = 200;
  // The offset cases run on a parsed state, then one typed.
  const struct {
    float distance;
    float endX;
  } offsets[] = {{2, 17}, {-2, 13}};  // counterclockwise: left is inside (radius 3, then 7)
  // Follows the next free item number through the test; refused commands leave it where it is.
  int number = 200;
  for (const auto& c : offsets) {
    // A distance of 2 leaves radius 5 - 2 = 3, first crossed at 20 - 3 = 17; -2 widens it to 7,
    // first crossed at 20 - 7 = 13.
    ASSERT_EQ(runParsed({{kOptionFrom, {0, 0}}, {kOptionAt, {0}}, {kOptionToLineOff, {1, c.distance}}}), "")
        << c.distance;
    ASSERT_NE(lineAt(number), nullptr) << c.distance;
    EXPECT_NEAR(lineAt(number)->geometry.end.x, c.endX, 2e-3) << c.distance;
    number += 100;
  }
  ASSERT_EQ(run("FROM 0,0 AT 0 TOLINEOFF 1,2"), "");
  ASSERT_NE(lineAt(number), nullptr);
  EXPECT_NEAR(lineAt(number)->geometry.end.x, 17.0f, 2e-3);
  number += 100;
  // The circle shrinks to nothing.
  EXPECT_EQ(runParsed({{kOptionFrom, {0, 0}}, {kOptionAt, {0}}, {kOptionToLineOff, {1, 6}}}), "UIKNON");
  EXPECT_EQ(lineAt(number), nullptr);
  EXPECT_EQ(runParsed({{kOptionFrom, {0, 0}}, {kOptionTo, {5, 5}}, {kOptionToLineOff, {1, 1}}}), "UILUND");
  // Seen from the centre towards the drawing line at y = 1, left is the
  // crossing at 20 - sqrt(24), right the one at 20 + sqrt(24).
  ASSERT_EQ(run("FROM 0,1 AT 0 TOLINE 1 LEFT"), "");
  // At y = 1 half the chord is sqrt(25 - 1) = 4.899, so the crossings are at about 15.1 and 24.9.
  EXPECT_NEAR(lineAt(number)->geometry.end.x, 20.0f - std::sqrt(24.0f), 2e-3);
  // RIGHT takes the far crossing, overriding the usual choice of the nearer one ahead.
  ASSERT_EQ(run("FROM 0,1 AT 0 TOLINE 1 RIGHT"), "");
  EXPECT_NEAR(lineAt(number + 100)->geometry.end.x, 20.0f + std::sqrt(24.0f), 2e-3);
}

// The parameters are positions along the drawing line, negative behind its start. With AT a
// crossing ahead is preferred, and one at 0.001 counts as the start itself, so 6 is taken instead.
// With both behind, -2 is chosen over -5 because it is the larger.
TEST(TargetCrossings, ChoiceAmongTwo) {
  const struct {
    float first, second;
    bool angle;
    float chosen;
  } cases[] = {
      {-3, 4, false, -3}, {-5, 4, false, 4},  // without AT: the smaller in size
      {-3, 4, true, 4},   {-5, -2, true, -2},  // AT, first behind
      {2, -1, true, 2},                       // AT, first ahead, second behind
      {0.001f, 6, true, 6}, {3, 6, true, 3},  // AT, both ahead
  };
  for (const auto& c : cases) {
    float params[2] = {c.first, c.second};
    float chosen = 0;
    EXPECT_TRUE(chooseTargetIntersection(2, params, c.angle, &chosen));
    EXPECT_FLOAT_EQ(chosen, c.chosen) << c.first << " " << c.second << " " << c.angle;
  }
  // The status code is global and this test has no fixture, so the code is cleared first, to keep
  // an earlier one from passing for this one, and again at the end for the tests that follow.
  engineGlobals().statusCode.clear();
  float chosen = 0;
  // With a count of 0 there is no array to read, so null may be passed; the caller learns of the
  // miss from the false result and the status code.
  EXPECT_FALSE(chooseTargetIntersection(0, nullptr, true, &chosen));
  EXPECT_EQ(engineGlobals().statusCode, "UILCON");
  engineGlobals().statusCode.clear();
}

}  // namespace implied_drawing_test
}  // namespace
}  // namespace engine
