// The commands that make two items meet at a corner: INTersect, and the
// blends, corners and chamfers of the one blend handler. Geometry is checked
// against values worked out by hand (right-angled corners, 3-4-5 triangles).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing_fixture.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/blend_commands.h"
#include "engine/parser/keywords.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace corner_commands_test {

constexpr float kNear = 0.005f * 0.5f;

// The handler's own status, warnings included (the runner reports no
// warnings).
platform::StatusWord lastStatus;
// Put in the handler's slot in place of blendCommand: it runs the real handler, then copies the
// engine's status at once, before control returns to the runner. The slot takes a plain function,
// so the copy lives at namespace scope rather than in the fixture.
void blendKeepingStatus(const CommandCall& call) {
  blendCommand(call);
  lastStatus = engineStatus().statusCode;
}

class CornerTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // Looked up by BETween, but the tests read BLEND statuses through the wrapper too, so they
    // rely on both commands sharing this one slot.
    testkit::setCommandHandler(handlerSlot(commandCodeOf("BETween")), &blendKeepingStatus);
    // Every helper draws into this section. Commands name its items by a hundredth of their
    // number: (:A,1) is item 100, (:A,2) item 200.
    a = defineSection(newNamedSectionNode(""), "A", 25000, workspace.root);
  }
  // The status a blend command left, warnings included.
  std::string blendStatus(std::string_view text) {
    // Cleared first, so that a command that never reaches the handler gives an empty text and not
    // the status of an earlier run.
    lastStatus.clear();
    (void)run(text);
    return std::string(lastStatus.text.data(), lastStatus.text.size());
  }
  void line(int number, Point2D s, Point2D e, int type = 1) {
    LineItem* item = testkit::line(s, e, {.type = static_cast<int16_t>(type), .number = static_cast<int16_t>(number)});
    insertItemInSection(&workspace, item, a, nullptr);
  }
  // Angles are in radians and a positive sweep runs counterclockwise: centre (5,5), radius 5,
  // start at minus a quarter turn and a sweep of a quarter turn give (5,0) to (10,5).
  void arc(int number, Point2D centre, float r, float a0, float sweep) {
    LineItem* item = testkit::arc(centre, r, a0, sweep);
    item->number = static_cast<int16_t>(number);
    insertItemInSection(&workspace, item, a, nullptr);
  }
  void con(int number, Point2D point, Point2D direction) {
    ConItem* item = newItemOf<ConItem>();
    item->number = static_cast<int16_t>(number);
    item->point = point;
    item->vector = direction;
    insertItemInSection(&workspace, item, a, nullptr);
  }
  // Null when the section has no line item under that number, which the tests use to show that
  // nothing was inserted.
  const LineItem* at(int number) { return asLine(findItem(a, static_cast<int16_t>(number))); }
  // Walks the section by number, asking each time for the next entry after the last one found:
  // with items 100 and 200 it looks from 0, 101 and 201 and returns 2. Numbers above 30000 are not
  // counted.
  int count() {
    int n = 0;
    for (int16_t k = entryNumberAtOrAfter(a, 0); k != kNoItemNumber && k <= 30000; k = entryNumberAtOrAfter(a, k + 1)) ++n;
    return n;
  }
  // Start and end are compared separately, so a reversed item fails. The assertion leaves only
  // this helper, not the calling test, which goes on with its next check.
  void expectEnds(int number, Point2D s, Point2D e) {
    const LineItem* item = at(number);
    ASSERT_NE(item, nullptr) << number;
    testkit::expectNear(item->geometry.start, s, kNear);
    testkit::expectNear(item->geometry.end, e, kNear);
  }
  ItemTreeNode* a = nullptr;
};

// ------------------------------------------------------------------ INTersect

TEST_F(CornerTest, IntersectCutsCrossingLinesBackToTheirCrossing) {
  // The crossing is (7,0). Item 1 keeps the part from its start and item 2 the part to its end, so
  // 7 of 10 and 5 of 8 remain.
  line(100, {0, 0}, {10, 0});
  line(200, {7, -3}, {7, 5});
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2)"), "");
  expectEnds(100, {0, 0}, {7, 0});
  expectEnds(200, {7, 0}, {7, 5});
  EXPECT_NEAR(at(100)->geometry.length, 7.0f, kNear);
  EXPECT_NEAR(at(200)->geometry.length, 5.0f, kNear);
}

TEST_F(CornerTest, IntersectExtendsOnlyWithExtend) {
  line(100, {0, 0}, {5, 0});
  line(200, {8, 2}, {8, 9});
  // The crossing (8,0) is 3 past the end of item 1 and 2 before the start of item 2. The refused
  // command must leave both as drawn, because the second run extends the same items.
  EXPECT_EQ(run("INTERSECT (:A,1) (:A,2)"), "UILCON");
  expectEnds(100, {0, 0}, {5, 0});
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2) EXTEND"), "");
  expectEnds(100, {0, 0}, {8, 0});
  expectEnds(200, {8, 0}, {8, 9});
}

TEST_F(CornerTest, IntersectKeepChoicesAndTheirErrors) {
  // Expected ends of both items after the cut. With no KEEP, item 1 keeps its start and item 2 its
  // end, whichever part is longer: item 1 keeps 4 of its 10 here. KEEP 1 and KEEP 2 leave that
  // item whole, KEEP 3 keeps item 2's start part, and KEEP 4 keeps item 1's end part.
  struct Case {
    const char* keep;
    Point2D s1, e1, s2, e2;
  };
  // Item 1 (0,0)-(10,0), item 2 (4,-2)-(4,6): they cross at (4,0).
  const Case cases[] = {
      {"", {0, 0}, {4, 0}, {4, 0}, {4, 6}},
      {" KEEP 1", {0, 0}, {10, 0}, {4, 0}, {4, 6}},
      {" KEEP 2", {0, 0}, {4, 0}, {4, -2}, {4, 6}},
      {" KEEP 3", {0, 0}, {4, 0}, {4, -2}, {4, 0}},
      {" KEEP 4", {4, 0}, {10, 0}, {4, 0}, {4, 6}},
  };
  for (const Case& c : cases) {
    // Each run alters the items, so every case starts from fresh ones. On the first pass there is
    // nothing to delete yet, and the loop relies on that being harmless.
    deleteItemByNumber(a, 100);
    deleteItemByNumber(a, 200);
    line(100, {0, 0}, {10, 0});
    line(200, {4, -2}, {4, 6});
    ASSERT_EQ(run(std::string("INTERSECT (:A,1) (:A,2)") + c.keep), "") << c.keep;
    expectEnds(100, c.s1, c.e1);
    expectEnds(200, c.s2, c.e2);
  }
  EXPECT_EQ(run("INTERSECT (:A,1) (:A,2) KEEP 5"), "UIDINV");
}

TEST_F(CornerTest, IntersectLeavesAConstructionLineAlone) {
  con(100, {0, 3}, {1, 0});
  line(200, {2, 0}, {2, 10});
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2)"), "");
  expectEnds(200, {2, 3}, {2, 10});
  EXPECT_EQ(findItem(a, 100)->kind, ItemKind::Con);
  // KEEP 2 would leave item 2 whole, and the construction line is not cut either.
  EXPECT_EQ(run("INTERSECT (:A,1) (:A,2) KEEP 2"), "UILDAT");
}

TEST_F(CornerTest, IntersectOfALineAndAnArcTakesTheNearerHitOrWithLastTheFarther) {
  // The circle about the origin of radius 5 (an arc from 90 to 270 degrees
  // counterclockwise) and the line y = 3 from x = -10: hits at x = -4 and 4;
  // only (-4, 3) lies on the arc, so EXTEND lets the arc run on to (4, 3).
  line(100, {-10, 3}, {10, 3});
  arc(200, {0, 0}, 5, kHalfTurn / 2, kHalfTurn);
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2)"), "");
  expectEnds(100, {-10, 3}, {-4, 3});
  deleteItemByNumber(a, 100);
  deleteItemByNumber(a, 200);
  line(100, {-10, 3}, {10, 3});
  // Starts at -90 degrees and stops 0.2 radians short of a full circle, with the gap near the
  // bottom. Both hits, at about 37 and 143 degrees, therefore lie on the arc, and LAST has a real
  // choice: it takes x = 4 instead of -4.
  arc(200, {0, 0}, 5, -kHalfTurn / 2, kFullTurn - 0.2f);
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2) LAST"), "");
  expectEnds(100, {-10, 3}, {4, 3});
}

TEST_F(CornerTest, UnderTheRebuildFlagIntersectFallsBackAndMarksTheProblemPoint) {
  line(100, {0, 0}, {5, 0});
  line(200, {8, 2}, {8, 9});
  // The same lines without EXTEND give UILCON when this flag is not set.
  workspace.rebuilding = 1;
  ASSERT_EQ(run("INTERSECT (:A,1) (:A,2)"), "");  // without EXTEND: the unbounded meeting point
  expectEnds(100, {0, 0}, {8, 0});
  expectEnds(200, {8, 0}, {8, 9});
  const Item* mark = workspace.markState.marks.get();
  ASSERT_NE(mark, nullptr);
  testkit::expectNear(asLine(mark)->geometry.start, {8, 0}, kNear);
  // A blend that fails under the flag changes nothing and reports nothing.
  line(300, {20, 1}, {20, 10});
  // Item 3 does not touch item 1, which is answered with UILBLN outside a rebuild.
  EXPECT_EQ(run("BLEND 5 (:A,1) (:A,3)"), "");
  expectEnds(100, {0, 0}, {8, 0});
  EXPECT_EQ(findItem(a, 101), nullptr);
}

// ------------------------------------------------------------------ blends

TEST_F(CornerTest, BlendCutsBothLinesBackToTheTangentPoints) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  // At a right angle the tangent points lie one radius from the corner (10,0), at (5,0) and
  // (10,5). The blend gets the number after item 1, here 101.
  ASSERT_EQ(run("BLEND 5 (:A,1) (:A,2)"), "");
  expectEnds(100, {0, 0}, {5, 0});
  expectEnds(200, {10, 5}, {10, 10});
  const LineItem* blend = at(101);
  ASSERT_NE(blend, nullptr);
  testkit::expectNear(blend->geometry.start, {5, 0}, kNear);
  testkit::expectNear(blend->geometry.end, {10, 5}, kNear);
  testkit::expectNear(blend->geometry.centre, {5, 5}, kNear);
  EXPECT_NEAR(blend->geometry.radius, 5.0f, kNear);
  EXPECT_NEAR(blend->geometry.length, 5.0f * kHalfTurn / 2, kNear);
  EXPECT_EQ(blend->bridgeMode, 0);
}

TEST_F(CornerTest, BlendAtItemOnesStartIsNumberedBelowIt) {
  line(200, {10, 0}, {0, 0});  // its start meets item 3's start
  line(300, {10, 0}, {10, 10});
  ASSERT_EQ(run("BLEND 5 (:A,2) (:A,3)"), "");
  // One below item 1 instead of one above. The blend ends at (5,0), where item 200 now starts, so
  // the number order still follows the path.
  const LineItem* blend = at(199);
  ASSERT_NE(blend, nullptr);
  testkit::expectNear(blend->geometry.start, {10, 5}, kNear);  // reversed with item 1
  testkit::expectNear(blend->geometry.end, {5, 0}, kNear);
  expectEnds(200, {5, 0}, {0, 0});
  expectEnds(300, {10, 5}, {10, 10});
}

TEST_F(CornerTest, CornerMarksTheArcAndATakenNumberGoesAfterTheLast) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  line(101, {30, 30}, {40, 30});
  line(500, {50, 50}, {60, 50});
  ASSERT_EQ(run("CORNER 2 (:A,1) (:A,2)"), "");
  // 101 is already in use and the last item is 500, hence 501.
  const LineItem* blend = at(501);
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->bridgeMode, 4);
  testkit::expectNear(blend->geometry.centre, {8, 2}, kNear);
}

TEST_F(CornerTest, NothingForARadiusOfZeroAndTheErrorsLeaveTheItems) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  ASSERT_EQ(run("BLEND 0 (:A,1) (:A,2)"), "");
  EXPECT_EQ(count(), 2);
  expectEnds(100, {0, 0}, {10, 0});
  line(300, {20, 1}, {20, 10});  // does not touch item 1
  EXPECT_EQ(run("BLEND 5 (:A,1) (:A,3)"), "UILBLN");
  // The tangent points would lie 20 from the corner, but the items are only 10 long.
  EXPECT_EQ(run("BLEND 20 (:A,1) (:A,2)"), "UILCON");  // the tangent points lie beyond the items
  line(400, {10, 10}, {10, 20});  // continues item 2 straight on
  // A warning, so it has to be read through blendStatus; run alone would return an empty text.
  EXPECT_EQ(blendStatus("BLEND 1 (:A,2) (:A,4)"), "WILNBL");
  EXPECT_EQ(count(), 4);
  expectEnds(100, {0, 0}, {10, 0});
  expectEnds(200, {10, 0}, {10, 10});
}

TEST_F(CornerTest, ReblendZeroExtendsToASharpCorner) {
  line(100, {0, 0}, {6, 0});
  line(200, {10, 3}, {10, 10});
  // Unlike BLEND 0, which leaves the items as they are, this extends both to their meeting point
  // (10,0) and inserts no arc.
  ASSERT_EQ(run("REBLEND 0 (:A,1) (:A,2)"), "");
  EXPECT_EQ(count(), 2);
  expectEnds(100, {0, 0}, {10, 0});
  expectEnds(200, {10, 0}, {10, 10});
}

TEST_F(CornerTest, ReblendReplacesTheBlendBetweenTheCornerEnds) {
  line(100, {0, 0}, {5, 0});
  arc(101, {5, 5}, 5, -kHalfTurn / 2, kHalfTurn / 2);  // (5,0) to (10,5)
  line(200, {10, 5}, {10, 10});
  ASSERT_EQ(run("REBLEND 2 (:A,1) (:A,2)"), "");
  // The old arc is gone and the new one has taken its number 101; a leftover would make the count
  // 4.
  EXPECT_EQ(count(), 3);
  expectEnds(100, {0, 0}, {8, 0});
  expectEnds(200, {10, 2}, {10, 10});
  testkit::expectNear(at(101)->geometry.centre, {8, 2}, kNear);
}

TEST_F(CornerTest, ChamferExtendsAndCutsTheCorner) {
  line(100, {0, 0}, {6, 0});
  line(200, {10, 3}, {10, 10});
  // The distances are measured from the extended corner (10,0): 2 back along item 1 gives (8,0),
  // so it grows from 6 to 8, and 3 up item 2 gives (10,3), where it already starts.
  ASSERT_EQ(run("CHAMFER (:A,1) (:A,2) BY 2,3"), "");
  expectEnds(100, {0, 0}, {8, 0});
  expectEnds(200, {10, 3}, {10, 10});
  expectEnds(101, {8, 0}, {10, 3});
}

TEST_F(CornerTest, ChamferAtAnAngleGivesTheSecondDistance) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  // The angle overrides the second distance: the 5 is ignored and 2 sin 45 / sin 45 = 2 is used.
  ASSERT_EQ(run("CHAMFER (:A,1) (:A,2) BY 2,5 AT 45"), "");
  expectEnds(101, {8, 0}, {10, 2});
  // On a corner of the 3-4-5 triangle (angle at the corner 90 degrees) an
  // angle of 30 degrees: c = 2 sin 30 / sin 60.
  deleteItemByNumber(a, 101);
  deleteItemByNumber(a, 100);
  deleteItemByNumber(a, 200);
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  ASSERT_EQ(run("CHAMFER (:A,1) (:A,2) BY 2,5 AT 30"), "");
  // 2 * 0.5 / 0.866 is about 1.155.
  expectEnds(101, {8, 0}, {10, 2.0f * 0.5f / std::sqrt(0.75f)});
  EXPECT_EQ(run("CHAMFER (:A,1) (:A,2) BY 20,1"), "UILCON");
  EXPECT_EQ(run("CHAMFER (:A,1) (:A,2)"), "UIDMIS");
}

TEST_F(CornerTest, KeepMakesItemOnesStartTheCorner) {
  line(100, {4, 0}, {10, 0});  // its end is nearer item 2, its start is kept away
  line(200, {4, 0}, {4, 6});
  // The corner is item 1's start (4,0), so the tangent points are (6,0) and (4,2), and the blend
  // is numbered below item 1, as 99.
  ASSERT_EQ(run("REBLEND 2 (:A,1) (:A,2) KEEP 2,0"), "");
  expectEnds(100, {6, 0}, {10, 0});
  expectEnds(200, {4, 2}, {4, 6});
  testkit::expectNear(at(99)->geometry.centre, {6, 2}, kNear);
}

TEST_F(CornerTest, BetweenThroughAPoint) {
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  // The fillet of radius r has its middle at (10 - r + r/sqrt 2, r - r/sqrt 2);
  // through (9, 1) that is r (1 - 1/sqrt 2) = 1.
  ASSERT_EQ(run("BETWEEN (:A,1) (:A,2) THROUGH 9,1"), "");
  // About 3.414, which puts the centre near (6.586, 3.414); its distance to (9,1) is again 3.414.
  const float r = 1.0f / (1.0f - 1.0f / std::sqrt(2.0f));
  const LineItem* blend = at(101);
  ASSERT_NE(blend, nullptr);
  EXPECT_NEAR(blend->geometry.radius, r, 0.005f);
  testkit::expectNear(blend->geometry.centre, {10 - r, r}, 0.005f);
  // A through point on the corner leaves the corner sharp.
  line(300, {30, 0}, {40, 0});
  line(400, {40, 0}, {40, 10});
  // By the formula above, a point on the corner gives radius 0, so no item 301 appears.
  ASSERT_EQ(run("BETWEEN (:A,3) (:A,4) THROUGH 40,0"), "");
  EXPECT_EQ(at(301), nullptr);
  EXPECT_EQ(run("BETWEEN (:A,3) (:A,4) THROUGH 20,-30"), "UILCON");
  EXPECT_EQ(run("BETWEEN (:A,3) (:A,4)"), "UIDMIS");
}

TEST_F(CornerTest, BlendWithoutNamedItemsTakesTheLastTwo) {
  // No cursor is set on the section yet, so there are no items to take.
  EXPECT_EQ(blendStatus("BLEND 5"), "WILNON");
  setSectionCursor(&workspace, a, &view->targetCursor);
  line(100, {0, 0}, {10, 0});
  // Set one step past the last line drawn, here and again below: with only item 100 before it the
  // command warns of one item, with 100 and 200 it blends them.
  view->viewItemNumber = 200;
  EXPECT_EQ(blendStatus("BLEND 5"), "WILONE");
  line(200, {10, 0}, {10, 10});
  view->viewItemNumber = 300;
  ASSERT_EQ(run("BLEND 5"), "");
  ASSERT_NE(at(101), nullptr);
  testkit::expectNear(at(101)->geometry.centre, {5, 5}, kNear);
}

}  // namespace corner_commands_test
}  // namespace
}  // namespace engine
