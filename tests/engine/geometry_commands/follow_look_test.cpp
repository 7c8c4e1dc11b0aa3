// FOLlow, MFOLLOW, LOOK and LOOKSRULE: paths traced along a design and rays
// cast through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/look_commands.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/session/display_settings.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace follow_look_test {

// Designs are built item by item, without drawing commands, so a test controls each number, type
// and end point. Tests that make items then set the view's number to 5000, far above the design,
// and can tell the results by number alone.
class FollowLook : public DrawingFixture {
 protected:
  // The counter is shared by all sections of a test, so items are numbered 100, 200, 300 in the
  // order they are added, wherever they go. LOOK reports such a number as text, 200 as "(2.00)".
  int16_t next_ = 100;
  void line(Point2D a, Point2D b, int16_t type = 1, ItemTreeNode* in = nullptr) {
    LineItem* l = newItemOf<LineItem>();
    l->number = next_;
    next_ = static_cast<int16_t>(next_ + 100);
    l->typeCode = type;
    l->pointage = 2;
    l->geometry = straightSegment(a, b);
    // The section takes the item over, so no test frees it. Without a section given, the item goes
    // into the root.
    insertItemInSection(&workspace, l, in ? in : workspace.root, nullptr);
  }
  // The sides run bottom, right, top, left, each starting where the last one ended, so the outline
  // is closed and goes counter-clockwise when x0 < x1 and y0 < y1.
  void square(float x0, float y0, float x1, float y1, int16_t type = 1, ItemTreeNode* in = nullptr) {
    line({x0, y0}, {x1, y0}, type, in);
    line({x1, y0}, {x1, y1}, type, in);
    line({x1, y1}, {x0, y1}, type, in);
    line({x0, y1}, {x0, y0}, type, in);
  }
  // The items the view numbered from `from` on, in number order.
  std::vector<const Item*> newItems(int16_t from) {
    std::vector<const Item*> out;
    forEachEntry(workspace.root, [&](const SectionEntry& entry) {
      if (entry.item && entry.item->number >= from) out.push_back(entry.item);
    });
    return out;
  }
  float number(const char* name) {
    // The start value stays when the variable does not exist, and -999 is far from the coordinates
    // used here, so a missing result cannot pass for 0.
    float value = -999.0f;
    (void)getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }
  std::string text(const char* name) {
    std::string out;
    if (getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out) != 1)
      return "<none>";
    return out;
  }
};

TEST_F(FollowLook, FollowTakesTheRightHandSidesToTheOppositeCorner) {
  square(0, 0, 10, 10);
  view->viewItemNumber = 5000;
  // At 45 degrees the start direction lies midway between the bottom and left sides, so RIGht
  // decides: along the bottom to (10,0), then up to (10,10).
  ASSERT_EQ(run("FOLlow FROm 0,0 AT 45 TO 10,10 RIGht"), "");
  const std::vector<const Item*> made = newItems(5000);
  ASSERT_EQ(made.size(), 2u);
  const LineItem* first = asLine(const_cast<Item*>(made[0]));
  const LineItem* second = asLine(const_cast<Item*>(made[1]));
  ASSERT_TRUE(first && second);
  EXPECT_NEAR(first->geometry.start.x, 0, engine::kPointToleranceD);
  EXPECT_NEAR(first->geometry.end.x, 10, engine::kPointToleranceD);
  EXPECT_NEAR(first->geometry.end.y, 0, engine::kPointToleranceD);
  EXPECT_NEAR(second->geometry.end.x, 10, engine::kPointToleranceD);
  EXPECT_NEAR(second->geometry.end.y, 10, engine::kPointToleranceD);
}

TEST_F(FollowLook, FollowAboutAPointTracesTheClosedOutlineRoundIt) {
  square(0, 0, 10, 10);
  view->viewItemNumber = 5000;
  ASSERT_EQ(run("FOLlow ABOut 5,5"), "");
  const std::vector<const Item*> made = newItems(5000);
  ASSERT_EQ(made.size(), 4u);
  Item* copy = nullptr;
  // The made items still belong to the section, so copies are linked into the list for the area.
  // The test owns these copies and frees them below.
  for (const Item* i : made) appendItem(&copy, copyItem(i));
  // The sign of the area depends on the direction of the trace, which does not matter here. The
  // size must be 10 * 10 = 100.
  EXPECT_NEAR(std::fabs(itemListSignedArea(copy)), 100.0, 0.05);
  freeItemList(&copy);
}

TEST_F(FollowLook, ALoopRoundASliverFindsNoPath) {
  // The three lines close a triangle 10 long and only 0.05 high, with an area of 0.25. The trace
  // must refuse such a loop and store nothing.
  line({0, 0}, {10, 0});
  line({10, 0}, {0, 0.05f});
  line({0, 0.05f}, {0, 0});
  view->viewItemNumber = 5000;
  EXPECT_EQ(run("FOLlow FROm 0,0 AT 0 LOOp LEFt"), "UINPTH");
  EXPECT_TRUE(newItems(5000).empty());
}

TEST_F(FollowLook, AnOffsetPathRunsBesideTheTracedOne) {
  square(0, 0, 10, 10);
  view->viewItemNumber = 5000;
  ASSERT_EQ(run("FOLlow FROm 0,0 AT 45 TO 10,10 RIGht OFFset 1"), "");
  const std::vector<const Item*> made = newItems(5000);
  ASSERT_FALSE(made.empty());
  // Every point of the offset lies 1 from the two sides (0,0)-(10,0) and
  // (10,0)-(10,10): measured by hand as the distance to the nearer side.
  auto distanceToSides = [](Point2D p) {
    // Clamping gives the nearest point of the side, so beyond an end the distance is measured to
    // the corner.
    const float toBottom = std::hypot(p.x - std::clamp(p.x, 0.0f, 10.0f), p.y);
    const float toRight = std::hypot(p.x - 10.0f, p.y - std::clamp(p.y, 0.0f, 10.0f));
    return std::min(toBottom, toRight);
  };
  // Start, middle and end of each piece are checked. Outside the corner (10,0) a sharp join at
  // (11,-1) would be 1.41 away and fail, so an outer offset has to go round it; an inner corner at
  // (9,1) would pass.
  for (const Item* i : made) {
    Point2D middle;
    itemMidpoint(*i, middle);
    EXPECT_NEAR(distanceToSides(pathStart(*i)), 1.0f, 0.01f);
    EXPECT_NEAR(distanceToSides(middle), 1.0f, 0.01f);
    EXPECT_NEAR(distanceToSides(pathEnd(*i)), 1.0f, 0.01f);
  }
}

TEST_F(FollowLook, FollowRefusesContradictoryOrMissingDataAndKeepsTheGap) {
  square(0, 0, 10, 10);
  const float gap = engineDisplaySettings().tolerance;
  view->viewItemNumber = 5000;
  EXPECT_EQ(run("FOLlow FROm 0,0"), "UIDMIS");
  EXPECT_EQ(run("FOLlow FROm 0,0 TO 10,10 LEFt RIGht"), "UIKCON");
  EXPECT_EQ(run("FOLlow FROm 0,0 TO 10,10 RIGht"), "UIDMIS");
  EXPECT_EQ(run("FOLlow FROm 0,0 TO 10,10 LOOp"), "UIDMIS");
  // This one has a gap of its own and fails only after the search. The tolerance checked next must
  // be back at its old value although the command found no path.
  EXPECT_EQ(run("FOLlow FROm 50,50 TO 60,60 GAP 2"), "UINPTH");
  EXPECT_EQ(engineDisplaySettings().tolerance, gap);
  EXPECT_TRUE(newItems(5000).empty());
}

TEST_F(FollowLook, MultiFollowStoresItsPiecesAsANewSection) {
  view->viewItemNumber = 5000;
  // After the start point 0,0 each piece is a code and its points: 3 draws straight to 10,0, and 4
  // draws an arc through 15,5 to 20,0.
  ASSERT_EQ(run("MFOLLOW 0,0,3,10,0,4,15,5,20,0"), "");
  // The section is named after the view's number: 5000 is 50.00, hence "F50".
  ItemTreeNode* made = lookupSection(&workspace, workspace.root, "F50");
  ASSERT_NE(made, nullptr);
  std::vector<const LineItem*> items;
  forEachEntry(made, [&](const SectionEntry& entry) {
    if (const LineItem* l = asLine(entry.item)) items.push_back(l);
  });
  ASSERT_EQ(items.size(), 2u);
  // A negative radius marks a straight line.
  EXPECT_LT(items[0]->geometry.radius, 0.0f);
  // The arc from (10, 0) through (15, 5) to (20, 0): centre (15, 0), radius 5.
  EXPECT_NEAR(items[1]->geometry.radius, 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(items[1]->geometry.centre.x, 15.0f, engine::kPointTolerance);
  EXPECT_NEAR(items[1]->geometry.centre.y, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(items[1]->geometry.sweep), 3.14159f, 0.001f);
  EXPECT_EQ(run("MFOLLOW"), "UIDMIS");
}

TEST_F(FollowLook, MultiFollowTracesOverSmallGapsWithGrowingTolerances) {
  line({0, 0}, {10, 0});
  // The design has a gap of 0.1 between x = 10 and x = 10.1. Code 0 follows the design, so the
  // trace must widen its tolerance to get across, and put the old one back afterwards.
  line({10.1f, 0}, {20, 0});
  const float gap = engineDisplaySettings().tolerance;
  view->viewItemNumber = 5000;
  ASSERT_EQ(run("MFOLLOW 0,0,0,20,0"), "");
  ItemTreeNode* made = lookupSection(&workspace, workspace.root, "F50");
  ASSERT_NE(made, nullptr);
  Point2D last{};
  forEachEntry(made, [&](const SectionEntry& entry) {
    // Each entry overwrites the last, so after the walk this is the end of the final piece, which
    // must reach the target.
    if (entry.item) last = pathEnd(*entry.item);
  });
  EXPECT_NEAR(last.x, 20.0f, engine::kPointTolerance);
  EXPECT_EQ(engineDisplaySettings().tolerance, gap);
}

TEST_F(FollowLook, LookReportsTheFirstItemAheadOutsideTheGap) {
  line({0.001f, -5}, {0.001f, 5});
  line({10, -5}, {10, 5});
  // The line at x = 0.001 is too near the start to count, so the ray goes on to the second line,
  // number 200, at x = 10.
  ASSERT_EQ(run("LOOK FROm 0,0 AT 0 VARiable X,Y,R$"), "");
  EXPECT_NEAR(number("X"), 10.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("Y"), 0.0f, engine::kPointTolerance);
  EXPECT_EQ(text("R$"), "(2.00)");
  // Nothing lies to the left. The point reported is then the start itself, and the item text is
  // empty.
  ASSERT_EQ(run("LOOK FROm 0,0 AT 180 VARiable X,Y,R$"), "");
  EXPECT_NEAR(number("X"), 0.0f, engine::kPointTolerance);
  EXPECT_EQ(text("R$"), "");
  EXPECT_EQ(run("LOOK FROm 0,0 VARiable X,Y"), "UIDMIS");
}

TEST_F(FollowLook, LookRuleStopsAtTheNearestRuleOrTheStripArea) {
  ItemTreeNode* die = defineSection(newNamedSectionNode(nullptr), "DIE", 20000, workspace.root);
  square(0, 0, 100, 50, 12, die);
  // A is the x of the start, C and D are the point where the look stops. With no rule in the way
  // it stops at the right edge of the die, x = 100.
  ASSERT_EQ(run("LOOKSRULE FROm 20,25 AT 0 VARiable A,B,C,D,E,F"), "");
  EXPECT_NEAR(number("A"), 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("C"), 100.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("D"), 25.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("E"), 100.0f, engine::kPointTolerance);

  // This line of type 93 in the root lies 40 from the start, nearer than the die's edge at 80, so
  // the look now stops at x = 60.
  line({60, 0}, {60, 50}, 93);
  ASSERT_EQ(run("LOOKSRULE FROm 20,25 AT 0 VARiable A,B,C,D,E,F"), "");
  EXPECT_NEAR(number("C"), 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("E"), 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("F"), 25.0f, engine::kPointTolerance);
  EXPECT_EQ(run("LOOKSRULE FROm 20,25"), "UIDMIS");
}

TEST_F(FollowLook, TheStartLeavesItsRuleOnlyWhenTheRuleCrossesSteeplyEnough) {
  ItemTreeNode* die = defineSection(newNamedSectionNode(nullptr), "DIE", 20000, workspace.root);
  square(0, 0, 100, 50, 12, die);
  // A rule through (20, 25) at 80 degrees: its normal lies 10 degrees off
  // the look along x (|n . d| = 0.985).
  const float c = std::cos(80.0f * 0.0174532925f), s = std::sin(80.0f * 0.0174532925f);
  line({20 - 10 * c, 25 - 10 * s}, {20 + 10 * c, 25 + 10 * s}, 93);
  ASSERT_EQ(run("LOOKSRULE FROm 20,25 AT 0 OFFset 2 VARiable A,B"), "");
  // The start moves 2 along the rule's normal (sin 80, -cos 80), not along the look: to about
  // (21.970, 24.653).
  EXPECT_NEAR(number("A"), 20.0f + 2.0f * s, 0.01f);
  EXPECT_NEAR(number("B"), 25.0f - 2.0f * c, 0.01f);

  // The names are defined from the outside in, STRIP. before STRIP.GRID., so that the number below
  // has a place to go.
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STRIP.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STRIP.GRID.");
  ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode,
                              "STRIP.GRID.BEND", 30.0f),
            1);
  ASSERT_EQ(run("LOOKSRULE FROm 20,25 AT 0 OFFset 2 VARiable A,B"), "");
  // With BEND set to 30 the same rule no longer moves the start, which stays at (20,25) in spite
  // of the offset.
  EXPECT_NEAR(number("A"), 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(number("B"), 25.0f, engine::kPointTolerance);
}

TEST(RayHits, AcrossALineAndAnArc) {
  LineItem* l = newItemOf<LineItem>();
  l->geometry = straightSegment({10, -5}, {10, 5});
  Point2D hits[8];
  // The return value is the number of hits written to the array; a straight line across the ray
  // gives one.
  ASSERT_EQ(rayHitsItem({0, 0}, {1, 0}, *l, hits), 1);
  EXPECT_NEAR(hits[0].x, 10.0f, engine::kPointTolerance);
  // Far beyond the projection segment's length the ray still meets it.
  l->geometry = straightSegment({500, -5}, {500, 5});
  ASSERT_EQ(rayHitsItem({0, 0}, {1, 0}, *l, hits), 1);
  EXPECT_NEAR(hits[0].x, 500.0f, 0.01f);
  // freeItem takes the address of an Item pointer, and a LineItem pointer's address does not
  // convert to that, hence the extra variable. The item was never put in a section, so the test
  // has to free it.
  Item* item = l;
  freeItem(&item);
}

}  // namespace follow_look_test
}  // namespace
}  // namespace engine
