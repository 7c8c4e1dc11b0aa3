// Items rebuilt in place: the merge commands (arcs, Beziers and lines named
// by ITEMREF), the adjust and straighten commands, and the neighbours that
// follow an end moved by ADJUST HORIZONTAL. Geometry is checked against
// values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_fixture.h"
#include "engine/base/bridge_layout.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/parser/keywords.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace merge_adjust_test {

constexpr float kPi = 3.14159265f;

// Fixture for commands that rebuild items in place. Because a command may put an item of another
// kind under the same number, tests look items up again by section and number after a command
// instead of holding on to the pointer they inserted.
class MergeTest : public DrawingFixture {
 protected:
  // The base SetUp comes first because the section is defined in its workspace. At 25000, A stays
  // clear of the low numbers the tests give to items in the root.
  void SetUp() override {
    DrawingFixture::SetUp();
    a = defineSection(newNamedSectionNode(""), "A", 25000, workspace.root);
  }
  LineItem* line(ItemTreeNode* section, int number, Point2D s, Point2D e, int type = 1, int pointage = 2) {
    LineItem* item = testkit::line(s, e,
                                   {.type = static_cast<int16_t>(type),
                                    .number = static_cast<int16_t>(number),
                                    .pointage = static_cast<int16_t>(pointage)});
    insertItemInSection(&workspace, item, section, nullptr);
    return item;
  }
  // Type 3 and pointage 4 differ from the defaults of line(), so a test can tell whether a rebuilt
  // item kept the attributes of the Bezier.
  void bezier(ItemTreeNode* section, int number, Point2D s, Point2D c1, Point2D c2, Point2D e) {
    BezierItem* item = newItemOf<BezierItem>();
    item->number = static_cast<int16_t>(number);
    item->typeCode = 3;
    item->pointage = 4;
    item->start = s;
    item->control1 = c1;
    item->control2 = c2;
    item->end = e;
    insertItemInSection(&workspace, item, section, nullptr);
  }
  struct ParsedOption {
    int option;
    std::vector<float> numbers;
    std::vector<std::string> texts;
  };
  // Runs mergeArc on options pushed straight into the command state, without going through command
  // text. Returns the status code, or an empty string when the code is blank.
  std::string runMergeArcParsed(std::initializer_list<ParsedOption> options) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const ParsedOption& o : options) {
      // An option's numbers and texts must be pushed before the option is recorded, since
      // recordOptionParameter is given the option number alone.
      for (float x : o.numbers) EXPECT_TRUE(pushNumber(g, x));
      for (const std::string& t : o.texts) EXPECT_TRUE(pushText(g, t));
      recordOptionParameter(g, o.option);
    }
    {
      CurrentContextScope scope(&workspace, view.get());
      mergeArc(CommandCall{});
    }
    // The code is copied out before the state is cleared; clearing first would make each run look
    // like a success.
    std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  const Item* itemAt(ItemTreeNode* section, int number) { return findItem(section, static_cast<int16_t>(number)); }
  const LineItem* lineIn(ItemTreeNode* section, int number) { return asLine(itemAt(section, number)); }
  // The kind is checked before the cast, so a missing item and an item of another kind both give
  // null.
  const BezierItem* bezierIn(ItemTreeNode* section, int number) {
    const Item* item = itemAt(section, number);
    return item && item->kind == ItemKind::Bezier ? static_cast<const BezierItem*>(item) : nullptr;
  }
  ItemTreeNode* a = nullptr;
};

void expectAt(Point2D p, float x, float y) {
  testkit::expectNear(p, {x, y}, testkit::kComputedTolerance);
}

// Tests and commands use the constants while command text goes through the keyword table. If the
// two drift apart, a typed word would select a different option than the constant of that name.
TEST(MergeOptions, OptionNumbersAreThoseOfTheKeywordTable) {
  const std::pair<const char*, int> table[] = {
      {"CONTROL1", kOptionControl1}, {"CONTROL2", kOptionControl2}, {"HOR", kOptionHorizontal},
      {"EXTEND", kOptionExtend},     {"COORD", kOptionCoord},       
      {"WINDOW", kOptionWindow},
  };
  for (const auto& [word, number] : table) EXPECT_EQ(lookupOptionText(word), number) << word;
}

// The chord is 10 long, so radius 5 is the smallest that reaches both ends: the centre falls on
// the chord's middle and the sweep is half a turn. Radius 4 cannot span it and is refused, leaving
// the earlier arc as it was.
TEST_F(MergeTest, MergeArcByRadiusIsTheShorterArcInItsSense) {
  line(a, 100, {0, 0}, {10, 0});
  ASSERT_EQ(run("MERGEARC 1 ITEMREF (:A,1) FROM 0,0 TO 10,0 RADIUS 5"), "");
  const LineItem* arc = lineIn(a, 100);
  ASSERT_NE(arc, nullptr);
  expectAt(arc->geometry.centre, 5, 0);
  EXPECT_NEAR(arc->geometry.radius, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(arc->geometry.sweep, kPi, testkit::kComputedTolerance);  // counterclockwise: through 5,-5
  EXPECT_NEAR(arc->geometry.length, 5.0f * kPi, testkit::kChainedTolerance);
  EXPECT_EQ(arc->typeCode, 1);
  EXPECT_EQ(run("MERGEARC 1 ITEMREF (:A,1) FROM 0,0 TO 10,0 RADIUS 4"), "UILCON");
  EXPECT_NEAR(lineIn(a, 100)->geometry.radius, 5.0f, testkit::kComputedTolerance);  // unchanged
}

// Half the chord is 4, so the centre lies sqrt(25 - 16) = 3 from the chord. The short arc sweeps 2
// * atan2(4, 3), about 1.85 radians; NEAR takes the rest of the turn, about 4.43.
TEST_F(MergeTest, MergeArcRadiusBelowTheHalfChordAndNear) {
  line(a, 100, {0, 0}, {8, 0});
  // Radius 5 over a chord of 8: centre 3 off the chord's middle, on the left
  // for the shorter counterclockwise arc, on the right with NEAR.
  ASSERT_EQ(run("MERGEARC 1 ITEMREF (:A,1) FROM 0,0 TO 8,0 RADIUS 5"), "");
  expectAt(lineIn(a, 100)->geometry.centre, 4, 3);
  EXPECT_NEAR(lineIn(a, 100)->geometry.sweep, 2.0f * std::atan2(4.0f, 3.0f), testkit::kComputedTolerance);
  ASSERT_EQ(runMergeArcParsed({{kOptionItemRef, {1}, {":A"}},
                               {kOptionFrom, {0, 0}, {}},
                               {kOptionTo, {8, 0}, {}},
                               {kOptionRadius, {5}, {}},
                               {kOptionNear, {}, {}}}),
            "");
  expectAt(lineIn(a, 100)->geometry.centre, 4, -3);
  EXPECT_NEAR(lineIn(a, 100)->geometry.sweep, 2.0f * kPi - 2.0f * std::atan2(4.0f, 3.0f),
              testkit::kComputedTolerance);
}

// FROM is required, and so is one of RADIUS or THROUGH. The circle through 0,0, 5,5 and 10,0 has
// its centre at 5,0. The sweep is compared by size alone, since this arc runs above the chord and
// its sense differs from the RADIUS case.
TEST_F(MergeTest, MergeArcThroughAPointAndWithoutOne) {
  line(a, 100, {0, 0}, {10, 0});
  EXPECT_EQ(run("MERGEARC 1 ITEMREF (:A,1) FROM 0,0 TO 10,0"), "UIDMIS");
  EXPECT_EQ(run("MERGEARC 1 ITEMREF (:A,1) TO 10,0 RADIUS 5"), "UIDMIS");
  ASSERT_EQ(run("MERGEARC 1 ITEMREF (:A,1) FROM 0,0 TO 10,0 THROUGH 5,5"), "");
  const LineItem* arc = lineIn(a, 100);
  expectAt(arc->geometry.centre, 5, 0);
  EXPECT_NEAR(arc->geometry.radius, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::fabs(arc->geometry.sweep), kPi, testkit::kComputedTolerance);
  EXPECT_EQ(run("MERGEARC 1 ITEMREF (:A,7) FROM 0,0 TO 10,0 RADIUS 5"), "UILNEX");
}

// The item at 200 changes kind but keeps its number, type and pointage, here the 3 and 4 set by
// bezier().
TEST_F(MergeTest, MergeArcMakesABezierALineFirst) {
  bezier(a, 200, {0, 0}, {1, 1}, {2, 1}, {10, 0});
  ASSERT_EQ(run("MERGEARC 1 ITEMREF (:A,2) FROM 0,0 TO 10,0 RADIUS 5"), "");
  const LineItem* arc = lineIn(a, 200);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->typeCode, 3);
  EXPECT_EQ(arc->pointage, 4);
  expectAt(arc->geometry.centre, 5, 0);
}

// The refused command must leave the line in place. The accepted one takes its ends from FROM and
// TO, at y 1, not from the old line at y 0, and carries over type 5 and pointage 3.
TEST_F(MergeTest, MergeBezierNeedsBothControlPoints) {
  line(a, 100, {0, 0}, {10, 0}, 5, 3);
  EXPECT_EQ(run("MERGEBEZ 1 ITEMREF (:A,1) FROM 0,0 TO 10,0 CONTROL1 2,2"), "UIDMIS");
  ASSERT_NE(lineIn(a, 100), nullptr);
  ASSERT_EQ(run("MERGEBEZ 1 ITEMREF (:A,1) FROM 0,1 TO 10,1 CONTROL1 2,2 CONTROL2 8,3"), "");
  const BezierItem* curve = bezierIn(a, 100);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->typeCode, 5);
  EXPECT_EQ(curve->pointage, 3);
  expectAt(curve->start, 0, 1);
  expectAt(curve->control1, 2, 2);
  expectAt(curve->control2, 8, 3);
  expectAt(curve->end, 10, 1);
}

// The result is stored at the item named by ITEMREF, but its type and pointage come from the
// longest of the three: lengths 3, 1 and 10 make that item 300. The new length is that of FROM to
// TO, 14.
TEST_F(MergeTest, MergeLineTakesTheLongestItemsAttributes) {
  line(a, 100, {0, 0}, {3, 0}, 1, 2);
  line(a, 200, {3, 0}, {4, 0}, 7, 8);
  line(a, 300, {4, 0}, {14, 0}, 9, 6);  // the longest
  ASSERT_EQ(run("MERGELINE 2,3 ITEMREF (:A,1) FROM 0,0 TO 14,0"), "");
  const LineItem* merged = lineIn(a, 100);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->typeCode, 9);
  EXPECT_EQ(merged->pointage, 6);
  EXPECT_FLOAT_EQ(merged->geometry.radius, -1.0f);
  expectAt(merged->geometry.end, 14, 0);
  EXPECT_NEAR(merged->geometry.length, 14.0f, testkit::kComputedTolerance);
  EXPECT_EQ(view->viewItemNumber, 100);  // the view's numbering is as it was
}

// FROM gives the free end where the chain starts. Item 100 runs along y = 0 and item 300 along y =
// x, so both are extended to 0,0, while the middle piece keeps its stored direction.
TEST_F(MergeTest, MergeSectionsJoinsTheEndPiecesOfTheChain) {
  line(workspace.root, 100, {1, 0}, {10, 0});
  line(workspace.root, 200, {10, 10}, {10, 0});  // runs against the chain
  line(workspace.root, 300, {10, 10}, {2, 2});
  ASSERT_EQ(run("MERGESECT 1..3 FROM 1,0"), "");
  // The first and last pieces meet where their lines cross, at 0,0.
  expectAt(lineAt(100)->geometry.start, 0, 0);
  expectAt(lineAt(100)->geometry.end, 10, 0);
  expectAt(lineAt(300)->geometry.end, 0, 0);
  expectAt(lineAt(200)->geometry.start, 10, 10);
  line(workspace.root, 400, {20, 5}, {20, 9});
  // Item 400 touches no other piece, so the chain cannot be followed through it. FROM is 0,0 here
  // because the first command moved the chain's start there.
  EXPECT_EQ(run("MERGESECT 1..4 FROM 0,0"), "UKFEND");
  EXPECT_EQ(run("MERGESECT 1..3"), "UIDMIS");
}

// A quarter circle of radius 10 has a chord of sqrt(10 * 10 + 10 * 10), about 14.14, which becomes
// the line's length.
TEST_F(MergeTest, StraightKeepsTheNumberAndGivesTheChord) {
  storeArc(500, {10, 0}, {0, 10}, 10.0f, kPi / 2.0f);
  ASSERT_EQ(run("STRAIGHT 5"), "");
  const LineItem* chord = lineAt(500);
  ASSERT_NE(chord, nullptr);
  EXPECT_FLOAT_EQ(chord->geometry.radius, -1.0f);
  expectAt(chord->geometry.start, 10, 0);
  expectAt(chord->geometry.end, 0, 10);
  EXPECT_NEAR(chord->geometry.length, std::sqrt(200.0f), testkit::kComputedTolerance);
  EXPECT_EQ(run("STRAIGHT 9"), "UILNEX");
}

// Unlike MERGEARC, the ends come from the item itself, so a radius or a through point is enough.
// Radius 4 is less than half the chord of 10, and no circle passes through three points in one
// line.
TEST_F(MergeTest, AdjustArcByRadiusAndThrough) {
  line(workspace.root, 500, {0, 0}, {10, 0});
  EXPECT_EQ(run("ADJUSTARC 5 RADIUS 4"), "UILCON");
  EXPECT_EQ(run("ADJUSTARC 5"), "UIDMIS");
  ASSERT_EQ(run("ADJUSTARC 5 RADIUS 5"), "");
  expectAt(lineAt(500)->geometry.centre, 5, 0);
  EXPECT_NEAR(lineAt(500)->geometry.sweep, kPi, testkit::kComputedTolerance);
  line(workspace.root, 600, {0, 0}, {10, 0});
  ASSERT_EQ(run("ADJUSTARC 6 THROUGH 5,5"), "");
  expectAt(lineAt(600)->geometry.centre, 5, 0);
  line(workspace.root, 700, {0, 0}, {10, 0});
  EXPECT_EQ(run("ADJUSTARC 7 THROUGH 5,0"), "UILCON");  // in line with the ends
}

// On a full circle start and end coincide, so there is no chord to fit. The centre stays and the
// radius changes: THROUGH 0,8 makes it 8 and moves the start to that point, and RADIUS 2 then
// pulls the start in to 0,2.
TEST_F(MergeTest, AdjustArcOnAFullCircle) {
  storeArc(500, {5, 0}, {5, 0}, 5.0f, 2.0f * kPi);
  ASSERT_EQ(run("ADJUSTARC 5 THROUGH 0,8"), "");
  EXPECT_NEAR(lineAt(500)->geometry.radius, 8.0f, testkit::kComputedTolerance);
  expectAt(lineAt(500)->geometry.start, 0, 8);
  EXPECT_NEAR(lineAt(500)->geometry.length, 16.0f * kPi, testkit::kChainedTolerance);
  ASSERT_EQ(run("ADJUSTARC 5 RADIUS 2"), "");
  expectAt(lineAt(500)->geometry.start, 0, 2);  // the direction to the old start kept
  EXPECT_NEAR(lineAt(500)->geometry.length, 4.0f * kPi, testkit::kChainedTolerance);
  EXPECT_EQ(run("ADJUSTARC 5"), "UIDMIS");
}

// A line has no control points, so the one not named is filled in on the line itself: 3.5 back
// from the end of a 10 long line, at 6.5,0.
TEST_F(MergeTest, AdjustBezierMovesOneControlPoint) {
  line(workspace.root, 500, {0, 0}, {10, 0});
  EXPECT_EQ(run("ADJUSTBEZ 5"), "UIDMIS");
  ASSERT_EQ(run("ADJUSTBEZ 5 CONTROL1 2,3"), "");
  const Item* item = findItem(workspace.root, 500);
  ASSERT_EQ(item->kind, ItemKind::Bezier);
  const BezierItem* curve = static_cast<const BezierItem*>(item);
  expectAt(curve->control1, 2, 3);
  expectAt(curve->control2, 6.5f, 0);
  expectAt(curve->end, 10, 0);
}

// Item 200 is flatter than it is steep, so both ends go to the mean y, 0.5. Ends of other items
// that lay on its old ends follow, in other sections too; their far ends stay, and item 400, which
// touches nothing, is untouched.
TEST_F(MergeTest, AdjustHorizontalStraightensAndMovesTheNeighbours) {
  line(workspace.root, 100, {-5, -5}, {0, 0});
  line(workspace.root, 200, {0, 0}, {10, 1});
  line(workspace.root, 300, {10, 1}, {15, 8});
  line(workspace.root, 400, {50, 50}, {60, 60});
  line(a, 100, {10, 1}, {10, 9});  // in another section
  ASSERT_EQ(run("ADJUST 2 HOR"), "");
  expectAt(lineIn(a, 100)->geometry.start, 10, 0.5f);
  expectAt(lineAt(200)->geometry.start, 0, 0.5f);
  expectAt(lineAt(200)->geometry.end, 10, 0.5f);
  EXPECT_NEAR(lineAt(200)->geometry.length, 10.0f, testkit::kComputedTolerance);
  expectAt(lineAt(100)->geometry.end, 0, 0.5f);
  expectAt(lineAt(100)->geometry.start, -5, -5);
  expectAt(lineAt(300)->geometry.start, 10, 0.5f);
  expectAt(lineAt(400)->geometry.start, 50, 50);
  // A steep item becomes vertical at its mean x; a zero-length one stays.
  line(workspace.root, 500, {0, 20}, {2, 30});
  ASSERT_EQ(run("ADJUST 5 HOR"), "");
  expectAt(lineAt(500)->geometry.start, 1, 20);
  expectAt(lineAt(500)->geometry.end, 1, 30);
  line(workspace.root, 600, {3, 3}, {3, 3});
  ASSERT_EQ(run("ADJUST 6 HOR"), "");
  expectAt(lineAt(600)->geometry.end, 3, 3);
  EXPECT_EQ(run("ADJUST 8 HOR"), "UILNEX");
}

// Items are picked by where their ends lie, not by the 1 in the command. Items 200 and 300 lie
// wholly inside and become one line under the lower number, from y 1 to y 3, and 300 is gone; 100
// and 400 have just their inner ends moved.
TEST_F(MergeTest, AdjustWindowMovesTheEndsInsideAndJoinsRunsWhollyInside) {
  line(workspace.root, 100, {0, 1}, {5, 1});
  line(workspace.root, 200, {5, 1}, {5.2f, 2});
  line(workspace.root, 300, {5.2f, 2}, {5.1f, 3});
  line(workspace.root, 400, {5.1f, 3}, {10, 3});
  line(workspace.root, 500, {20, 1}, {30, 1});
  // A window taller than wide: the ends inside move to EXTEND's x.
  ASSERT_EQ(run("ADJUST 1 WINDOW 4,0,6,10 EXTEND 5.5,0"), "");
  // Just x comes from EXTEND; the end keeps its own y of 1 and the length is worked out again, 5.5
  // instead of 5.
  expectAt(lineAt(100)->geometry.end, 5.5f, 1);
  expectAt(lineAt(100)->geometry.start, 0, 1);
  EXPECT_NEAR(lineAt(100)->geometry.length, 5.5f, testkit::kComputedTolerance);
  ASSERT_NE(lineAt(200), nullptr);
  expectAt(lineAt(200)->geometry.start, 5.5f, 1);
  expectAt(lineAt(200)->geometry.end, 5.5f, 3);
  EXPECT_EQ(findItem(workspace.root, 300), nullptr);
  expectAt(lineAt(400)->geometry.start, 5.5f, 3);
  expectAt(lineAt(500)->geometry.start, 20, 1);
  EXPECT_EQ(run("ADJUST 1 WINDOW 4,0,6,10"), "UIDMIS");
}

// Each command works on the result of the one before: a Bezier becomes its chord, the chord an
// arc, the arc a Bezier again. The options pick the kind: none gives a line, THROUGH an arc,
// EXTEND with COORD a Bezier.
TEST_F(MergeTest, AdjustReplacesAnItemByALineAnArcOrABezier) {
  bezier(workspace.root, 500, {0, 0}, {2, 4}, {8, 4}, {10, 0});
  ASSERT_EQ(run("ADJUST 5"), "");
  ASSERT_NE(lineAt(500), nullptr);
  EXPECT_FLOAT_EQ(lineAt(500)->geometry.radius, -1.0f);
  EXPECT_EQ(lineAt(500)->typeCode, 3);
  EXPECT_EQ(lineAt(500)->pointage, 4);
  ASSERT_EQ(run("ADJUST 5 THROUGH 5,5"), "");
  expectAt(lineAt(500)->geometry.centre, 5, 0);
  // COORD picks the control point and EXTEND gives its new place: 9,0 is nearer the end at 10,0
  // than the start at 0,0, so control2 moves to 1,7.
  ASSERT_EQ(run("ADJUST 5 EXTEND 1,7 COORD 9,0"), "");
  const Item* item = findItem(workspace.root, 500);
  ASSERT_EQ(item->kind, ItemKind::Bezier);
  expectAt(static_cast<const BezierItem*>(item)->control2, 1, 7);  // the end nearer COORD
  // Both ends coincide, so there is no chord to make a line from, and the command is refused.
  line(workspace.root, 600, {2, 2}, {2, 2});
  EXPECT_EQ(run("ADJUST 6"), "UILCIR");
}

}  // namespace merge_adjust_test
}  // namespace
}  // namespace engine
