// TRIM and TRIMP: the side rules of the sided form pinned as tables of
// crossing codes and pieces, then the commands on small fixtures (a path
// crossed once, a line short of the path, a square crossed twice and a
// comb crossed four times). Geometry is checked against hand values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/geometry_commands/trim_commands.h"
#include "engine/sections/section_names.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace trim_commands_test {

// Largest accepted distance, in drawing units, between a trimmed end and its value worked out by
// hand.
constexpr float kNear = 0.0025f;

// Checks the step from crossings to pieces without a drawing. A crossing has a code and a
// parameter t, where 0 is the item's start and 1 its end; a piece has its two parameters and the
// side it lies on, 1 for right and 0 for left.
TEST(TrimSides, PiecesFromCrossingCodes) {
  struct Case {
    const char* what;
    std::vector<TrimCrossing> crossings;
    std::vector<TrimPiece> pieces;
  };
  // Code 1 ends a right piece and starts a left one, and code 2 does the reverse. Codes 3 and 4
  // lie beyond the end and before the start and stretch the outer piece to them, as with 1.25. A
  // crossing exactly at an end leaves one piece, because the other would have no length. Code 0, a
  // touch, counts as the opposite of the code before it: after 1 at 0.3, the touch at 0.7 acts as
  // 2.
  const Case cases[] = {
      {"one crossing from right to left", {{1, 0.5f}}, {{0, 0.5f, 1}, {0.5f, 1, 0}}},
      {"one crossing from left to right", {{2, 0.5f}}, {{0, 0.5f, 0}, {0.5f, 1, 1}}},
      {"in and out of a closed path", {{1, 0.2f}, {2, 0.8f}}, {{0, 0.2f, 1}, {0.2f, 0.8f, 0}, {0.8f, 1, 1}}},
      {"four crossings",
       {{1, 0.2f}, {2, 0.4f}, {1, 0.6f}, {2, 0.8f}},
       {{0, 0.2f, 1}, {0.2f, 0.4f, 0}, {0.4f, 0.6f, 1}, {0.6f, 0.8f, 0}, {0.8f, 1, 1}}},
      {"the path beyond the end", {{3, 1.25f}}, {{0, 1.25f, 1}}},
      {"the path before the start", {{4, -0.5f}}, {{-0.5f, 1, 1}}},
      {"a crossing at the end", {{1, 1.0f}}, {{0, 1, 1}}},
      {"a crossing at the start", {{2, 0.0f}}, {{0, 1, 1}}},
      {"a tangent last crossing takes the opposite code", {{1, 0.3f}, {0, 0.7f}}, {{0, 0.3f, 1}, {0.3f, 0.7f, 0}, {0.7f, 1, 1}}},
      {"crossings only beyond both ends", {{4, -0.5f}, {3, 1.5f}}, {{-0.5f, 1.5f, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<TrimPiece> got = piecesFromCrossings(c.crossings);
    // The sizes must agree before the loop indexes both lists, so a mismatch ends the test here.
    ASSERT_EQ(got.size(), c.pieces.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].t0, c.pieces[i].t0) << c.what << " piece " << i;
      EXPECT_FLOAT_EQ(got[i].t1, c.pieces[i].t1) << c.what << " piece " << i;
      EXPECT_EQ(got[i].side, c.pieces[i].side) << c.what << " piece " << i;
    }
  }
}

// Of the crossings outside the item, just the nearest at either end matters. The list is in rising
// order of t: -2 and -1 give way to 0, which still counts as before the start, 0.5 is kept, and
// 1.5 is taken rather than 2.
TEST(TrimSides, NearCrossingsAndTheKeepRule) {
  const std::vector<TrimCrossing> all = {{4, -2.0f}, {4, -1.0f}, {1, 0.0f}, {2, 0.5f}, {3, 1.5f}, {3, 2.0f}};
  const std::vector<TrimCrossing> near = selectNearCrossings(all);
  ASSERT_EQ(near.size(), 3u);
  EXPECT_FLOAT_EQ(near[0].t, 0.0f);  // the last one below 1e-6
  EXPECT_FLOAT_EQ(near[1].t, 0.5f);
  EXPECT_FLOAT_EQ(near[2].t, 1.5f);  // the first one after the end
  // O, F, S, side code -> kept.
  const struct {
    int o, f, s;
    int16_t d;
    bool kept;
  } rules[] = {{1, 0, 1, 1, true}, {1, 0, 1, 0, false}, {0, 0, 1, 1, false}, {0, 0, 1, 0, true},
               {0, 1, 1, 1, true}, {0, 1, 0, 1, false}, {1, 1, 0, 1, true},  {1, 1, 1, 0, true}};
  // In the first four rows, with f at 0, a piece is kept when d equals o. In the last four, with f
  // at 1, the one piece dropped has both o and s at 0.
  for (const auto& r : rules) EXPECT_EQ(keepsPiece(r.o, r.f, r.s, r.d), r.kept) << r.o << r.f << r.s << r.d;
}

// Fixture for TRIM and TRIMP on a section named A below the root. A command reaches its items by
// path, so (:A,5) is the item that line(500, ...) put there.
class TrimTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    a = defineSection(newNamedSectionNode(""), "A", 25000, workspace.root);
  }
  void line(int number, Point2D s, Point2D e) {
    insertItemInSection(&workspace, testkit::line(s, e, {.type = 1, .number = static_cast<int16_t>(number)}), a,
                        nullptr);
  }
  const LineItem* at(int number) { return asLine(findItem(a, static_cast<int16_t>(number))); }
  // The direction counts here: a line trimmed to the right place but turned round fails, because
  // start is compared with s and end with e.
  void expectEnds(int number, Point2D s, Point2D e) {
    const LineItem* item = at(number);
    ASSERT_NE(item, nullptr) << number;
    testkit::expectNear(item->geometry.start, s, kNear);
    testkit::expectNear(item->geometry.end, e, kNear);
  }
  ItemTreeNode* a = nullptr;
};

// The path crosses the line at x = 5, running up in two cases and down in the other two. RIGHT
// keeps 0 to 5 and LEFT keeps 5 to 10 both times, so for a lone line the path's direction does not
// swap the sides.
TEST_F(TrimTest, ALoneLineKeepsTheSameSideWhicheverWayThePathRuns) {
  const struct {
    Point2D pathStart, pathEnd;
    const char* side;
    Point2D keptStart, keptEnd;
  } cases[] = {
      {{5, -5}, {5, 5}, "RIGHT", {0, 0}, {5, 0}},
      {{5, -5}, {5, 5}, "LEFT", {5, 0}, {10, 0}},
      {{5, 5}, {5, -5}, "RIGHT", {0, 0}, {5, 0}},
      {{5, 5}, {5, -5}, "LEFT", {5, 0}, {10, 0}},
  };
  for (const auto& c : cases) {
    deleteItemByNumber(a, 100);
    deleteItemByNumber(a, 500);
    line(100, {0, 0}, {10, 0});
    line(500, c.pathStart, c.pathEnd);
    // The items before ITEMREF form the path, and those after it are the ones to be trimmed.
    ASSERT_EQ(run(std::string("TRIM (:A,5) ITEMREF (:A,1) ") + c.side), "") << c.side;
    expectEnds(100, c.keptStart, c.keptEnd);
  }
}

// The line stops at x = 4 and the path stands at x = 5, so the crossing lies at t = 5/4 = 1.25,
// beyond the end. RIGHT stretches the line to it. No part of the line lies on the LEFT side, so
// the item is deleted.
TEST_F(TrimTest, ALineShortOfThePathReachesItOrGoes) {
  line(100, {0, 0}, {4, 0});
  line(500, {5, -5}, {5, 5});
  ASSERT_EQ(run("TRIM (:A,5) ITEMREF (:A,1) RIGHT"), "");
  expectEnds(100, {0, 0}, {5, 0});
  deleteItemByNumber(a, 100);
  line(100, {0, 0}, {4, 0});
  ASSERT_EQ(run("TRIM (:A,5) ITEMREF (:A,1) LEFT"), "");
  EXPECT_EQ(findItem(a, 100), nullptr);
}

TEST_F(TrimTest, AClosedPathKeepsTheInsideOrTheOutside) {
  // The square (2,-2) (8,-2) (8,2) (2,2), counterclockwise.
  line(500, {2, -2}, {8, -2});
  line(600, {8, -2}, {8, 2});
  line(700, {8, 2}, {2, 2});
  line(800, {2, 2}, {2, -2});
  line(100, {0, 0}, {10, 0});
  // The line meets the square at x = 2 and x = 8, that is at t = 0.2 and 0.8. The square runs
  // counterclockwise, so LEFT is its inside and the middle piece stays.
  ASSERT_EQ(run("TRIM (:A,5) (:A,6) (:A,7) (:A,8) ITEMREF (:A,1) LEFT"), "");
  expectEnds(100, {2, 0}, {8, 0});
  // The first command shortened the line to the inside part, so the full line is set up again for
  // the other side.
  deleteItemByNumber(a, 100);
  line(100, {0, 0}, {10, 0});
  ASSERT_EQ(run("TRIM (:A,5) (:A,6) (:A,7) (:A,8) ITEMREF (:A,1) RIGHT"), "");
  // The two outer parts: a section of two pieces at the item's number.
  ItemTreeNode* pieces = findSectionNode(a, 100);
  // One item number cannot hold two separate pieces, so a section named TA100 takes the item's
  // place and numbers the pieces 100 and 200.
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(lookupSection(&workspace, a, "TA100"), pieces);
  const LineItem* first = asLine(findItem(pieces, 100));
  const LineItem* second = asLine(findItem(pieces, 200));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  testkit::expectNear(first->geometry.start, {0, 0}, kNear);
  testkit::expectNear(first->geometry.end, {2, 0}, kNear);
  testkit::expectNear(second->geometry.start, {8, 0}, kNear);
  testkit::expectNear(second->geometry.end, {10, 0}, kNear);
}

TEST_F(TrimTest, CrossingsCloserThanATenthCountAsOne) {
  // The path turns back 0.05 further on: its two crossings with the item
  // merge into one tangent touch, and the line keeps its whole length.
  line(500, {5, -5}, {5, 5});
  line(600, {5, 5}, {5.05f, 5});
  line(700, {5.05f, 5}, {5.05f, -5});
  line(100, {0, 0}, {10, 0});
  ASSERT_EQ(run("TRIM (:A,5) (:A,6) (:A,7) ITEMREF (:A,1) RIGHT"), "");
  const Item* item = findItem(a, 100);
  ASSERT_NE(item, nullptr);
  // A cut into several pieces would have put a section at number 100; its absence shows that the
  // line was not split.
  EXPECT_EQ(findSectionNode(a, 100), nullptr);
}

// A path made of two separate chains gives UINPTH, a side combined with REVERSE gives UIKCON, and
// a command without ITEMREF gives UIDMIS.
TEST_F(TrimTest, SidedTrimErrors) {
  line(100, {0, 0}, {10, 0});
  line(200, {0, 5}, {10, 5});
  line(500, {5, -5}, {5, 5});
  line(600, {7, -5}, {7, 10});  // a second, separate chain
  EXPECT_EQ(run("TRIM (:A,5) (:A,6) ITEMREF (:A,1) (:A,2) RIGHT"), "UINPTH");
  EXPECT_EQ(run("TRIM (:A,5) ITEMREF (:A,1) RIGHT REVERSE"), "UIKCON");
  EXPECT_EQ(run("TRIM (:A,5) RIGHT"), "UIDMIS");
  // The refused commands must leave the item as it was.
  expectEnds(100, {0, 0}, {10, 0});
}

// Without a side, the part from the item's start to the first crossing is kept, here 0 to 3.
// REVERSE works from the other end: the first crossing met from x = 10 is at 6, so 6 to 10 stays,
// still running in its old direction.
TEST_F(TrimTest, PlainTrimCutsAtTheFirstCrossingOrExtends) {
  line(100, {0, 0}, {10, 0});
  line(500, {3, -5}, {3, 5});
  line(600, {6, -5}, {6, 5});
  ASSERT_EQ(run("TRIM (:A,5) (:A,6) ITEMREF (:A,1)"), "");
  expectEnds(100, {0, 0}, {3, 0});
  deleteItemByNumber(a, 100);
  line(100, {0, 0}, {10, 0});
  ASSERT_EQ(run("TRIM (:A,5) (:A,6) ITEMREF (:A,1) REVERSE"), "");
  expectEnds(100, {6, 0}, {10, 0});
  deleteItemByNumber(a, 100);
  line(100, {0, 0}, {2, 0});
  ASSERT_EQ(run("TRIM (:A,6) ITEMREF (:A,1)"), "");
  expectEnds(100, {0, 0}, {6, 0});  // lengthened to the crossing beyond its end
  line(700, {0, 10}, {10, 10});
  ASSERT_EQ(run("TRIM (:A,7) ITEMREF (:A,1)"), "");  // parallel: nothing changes
  expectEnds(100, {0, 0}, {6, 0});
}

TEST_F(TrimTest, TrimThroughJoinsTwoOutlines) {
  // Two squares overlapping at a corner; through (15,-5) the outer part of
  // the second replaces the first's corner between the crossings (5,0) and
  // (10,5).
  line(100, {0, 0}, {10, 0});
  line(200, {10, 0}, {10, 10});
  line(300, {10, 10}, {0, 10});
  line(400, {0, 10}, {0, 0});
  line(500, {5, -5}, {15, -5});
  line(600, {15, -5}, {15, 5});
  line(700, {15, 5}, {5, 5});
  line(800, {5, 5}, {5, -5});
  ASSERT_EQ(run("TRIM (:A,1) (:A,2) (:A,3) (:A,4) ITEMREF (:A,5) (:A,6) (:A,7) (:A,8) THROUGH 15,-5"), "");
  // Joining may turn an item round, so either direction is accepted. If the start is near neither
  // point, forward is false and the comparisons below report the mismatch.
  auto expectSpan = [&](int number, Point2D p, Point2D q) {
    const LineItem* item = at(number);
    ASSERT_NE(item, nullptr) << number;
    const bool forward = testkit::pointsNear(item->geometry.start, p, kNear);
    testkit::expectNear(item->geometry.start, forward ? p : q, kNear);
    testkit::expectNear(item->geometry.end, forward ? q : p, kNear);
  };
  // The first square loses its corner (10, 0): item 100 now ends at (5, 0) and item 200 begins at
  // (10, 5). The second square loses (5, 5), so items 700 and 800 stop at the same two crossings.
  expectSpan(100, {0, 0}, {5, 0});
  expectSpan(200, {10, 5}, {10, 10});
  expectSpan(300, {10, 10}, {0, 10});
  expectSpan(500, {5, -5}, {15, -5});
  expectSpan(700, {15, 5}, {10, 5});
  expectSpan(800, {5, 0}, {5, -5});
  // Outlines that do not cross twice are left alone.
  line(900, {50, 0}, {60, 0});
  ASSERT_EQ(run("TRIM (:A,9) ITEMREF (:A,5) (:A,6) THROUGH 15,-5"), "");
  expectSpan(900, {50, 0}, {60, 0});
}

TEST_F(TrimTest, TrimpMovesTheEndsOrSplits) {
  line(100, {0, 0}, {10, 0});
  // A split needs a number for the second part. It comes from the view's item number, here 300,
  // and the section cursor makes A the section the part goes into.
  view->viewItemNumber = 300;
  setSectionCursor(&workspace, a, &view->targetCursor);
  ASSERT_EQ(run("TRIMP (:A,1) TO 7,0"), "");
  expectEnds(100, {0, 0}, {7, 0});
  ASSERT_EQ(run("TRIMP (:A,1) FROM 1,0"), "");
  expectEnds(100, {1, 0}, {7, 0});
  // FROM lies beyond TO on the line, so the stretch between them, 3 to 5, is taken out. Item 100
  // keeps 1 to 3, and 5 to 7 becomes item 300.
  ASSERT_EQ(run("TRIMP (:A,1) FROM 5,0 TO 3,0"), "");
  expectEnds(100, {1, 0}, {3, 0});
  expectEnds(300, {5, 0}, {7, 0});
  // With neither FROM nor TO there is no point to trim to.
  EXPECT_EQ(run("TRIMP (:A,1)"), "UIDMIS");
}

}  // namespace trim_commands_test
}  // namespace
}  // namespace engine
