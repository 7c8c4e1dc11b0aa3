// The snap search: which item and which named point a position snaps to,
// the alignment lines it leaves in the view, and resolving the references
// it writes.
#include "frontend/snap_entries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/view.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/redraw_regions.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace snap_entries_test {

// The point bit is kept apart from 0xF800 because some cases below leave it out to switch the
// named points off.
constexpr int kAllItems = 0xF800 | kSnapPoints;

// Line 1 from (0,0) to (10,0); line 2 from (20,20) to (30,25); a quarter
// arc 3 of radius 5 about (50,0) from (55,0) to (50,5).
struct SnapDesign : testing::TreeWorkspace {
  // The view outlives a single snap and holds the alignment lines, so one test can watch what the
  // next snap does to them.
  EngineView view;
  SnapDesign() {
    add(testkit::line({0, 0}, {10, 0}, {.type = 0, .number = 100}));
    add(testkit::line({20, 20}, {30, 25}, {.type = 0, .number = 200}));
    auto* arc = newItemOf<LineItem>();
    arc->number = 300;
    // The first value is the arc's length and must agree with radius and sweep: 5 * 1.5707964 =
    // 7.853982.
    arc->geometry = SegmentGeom{7.853982f, 5.0f, {55, 0}, {50, 5}, {50, 0}, 1.5707964f};
    add(arc);
  }
  SnapResult snap(Point2D p, int mode, int options, float tolerance = 0.5f) {
    return engineSnapPoint(&workspace, &view, nullptr, p, tolerance, mode, options, 0, 1);
  }
};

TEST(SnapSearch, FindsTheNearestItemAndItsNamedPoints) {
  struct Case {
    const char* what;
    Point2D at;
    int mode, options;
    const char* expressionHead;  // null: no expression
    int itemNumber;              // 0: no item
    Point2D point;
  };
  // With no named point near, the position comes back as given and is not moved onto the item: (3,
  // 0.2) stays there although the line lies at y 0. On the arc, (53.6, 3.6) is about 5.09 from the
  // centre, so 0.09 off the radius and well within the tolerance of 0.5.
  const Case cases[] = {
      {"near the start with end points on", {0.2f, 0.1f}, kAllItems, kSnapEndPoint, "START(", 100, {0, 0}},
      {"near the end", {9.9f, -0.2f}, kAllItems, kSnapEndPoint, "END(", 100, {10, 0}},
      {"near the middle with middles on", {5.1f, 0.2f}, kAllItems, kSnapEndPoint | kSnapMiddlePoint, "MIDPT(", 100, {5, 0}},
      {"along the line, no named point near", {3, 0.2f}, kAllItems, kSnapEndPoint | kSnapMiddlePoint, nullptr, 100,
       {3, 0.2f}},
      {"points may not be picked: the item alone", {0.2f, 0.1f}, 0xF800, kSnapEndPoint, nullptr, 100, {0.2f, 0.1f}},
      {"lines not pickable: their ends still count", {0.2f, 0.1f}, kSnapArcs | kSnapPoints, kSnapEndPoint, "START(", 0,
       {0, 0}},
      {"points alone: the end of a line", {9.9f, -0.2f}, kSnapPoints, kSnapEndPoint, "END(", 0, {10, 0}},
      {"points alone, none near", {3, 0.2f}, kSnapPoints, kSnapEndPoint, nullptr, 0, {3, 0.2f}},
      {"on the arc", {53.6f, 3.6f}, kAllItems, kSnapEndPoint, nullptr, 300, {53.6f, 3.6f}},
      {"the arc's end", {50.1f, 5.2f}, kAllItems, kSnapEndPoint, "END(", 300, {50, 5}},
      {"nothing within the tolerance", {5, 3}, kAllItems, kSnapEndPoint, nullptr, 0, {5, 3}},
      {"a free coordinate", {5, 3}, kAllItems | kSnapCoordinates, kSnapFreeCoord, "COORD(", 0, {5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new design for every case keeps lines left in the view by one snap out of the next.
    SnapDesign design;
    const SnapResult r = design.snap(c.at, c.mode, c.options);
    // Item and expression are checked apart, because a line that may not be picked can still lend
    // its end point: an expression without an item.
    EXPECT_EQ(r.hasItem, c.itemNumber ? 1 : 0);
    if (c.itemNumber) {
      ASSERT_NE(r.item, nullptr);
      EXPECT_EQ(r.item->number, c.itemNumber);
      EXPECT_EQ(r.itemReference.back(), ')');
    }
    EXPECT_EQ(r.hasExpression, c.expressionHead ? 1 : 0);
    if (c.expressionHead) {
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for the prefix.
      EXPECT_EQ(r.expression.rfind(c.expressionHead, 0), 0u) << r.expression;
      if (c.itemNumber) {
        EXPECT_NE(r.expression.find(r.itemReference), std::string::npos);
      }
    }
    EXPECT_NEAR(r.x, c.point.x, testkit::kComputedTolerance);
    EXPECT_NEAR(r.y, c.point.y, testkit::kComputedTolerance);
    EXPECT_EQ(r.warningKind, 0);
  }
}

TEST(SnapSearch, MiddleOfALineIsHalfWayAlongIt) {
  SnapDesign design;
  const SnapResult r = design.snap({5, 0.1f}, kAllItems, kSnapEndPoint | kSnapMiddlePoint);
  // The item reference brings its own parentheses, so the name is put straight in front of it.
  EXPECT_EQ(r.expression, "MIDPT" + r.itemReference);
}

TEST(SnapSearch, AlignmentLinesThroughEndPointsTheCursorLinesUpWith) {
  SnapDesign design;
  engineSetSnapFlags(&design.view, 0x101, 0, 0);
  // Below line 1's start (x 0) and level with line 2's start (y 20).
  const SnapResult r = design.snap({0.1f, 20.2f}, kAllItems, kSnapEndPoint);
  EXPECT_EQ(r.hasItem, 0);
  AlignmentLine vertical, horizontal;
  ASSERT_TRUE(engineFindConx(&design.view, &vertical));
  ASSERT_TRUE(engineFindCony(&design.view, &horizontal));
  EXPECT_EQ(vertical.inner.rfind("START(", 0), 0u);
  // Each hint runs from the pointer's level to the point it lines up with.
  EXPECT_FLOAT_EQ(vertical.first.x, 0.0f);
  EXPECT_FLOAT_EQ(vertical.first.y, 20.2f);
  EXPECT_FLOAT_EQ(vertical.second.y, 0.0f);
  EXPECT_FLOAT_EQ(horizontal.first.x, 0.1f);
  EXPECT_FLOAT_EQ(horizontal.first.y, 20.0f);
  EXPECT_EQ(horizontal.inner.rfind("START(", 0), 0u);
  // Both hints name a START, so the references inside must differ for the two to belong to
  // different lines.
  EXPECT_NE(vertical.inner, horizontal.inner);
  // The next snap removes them.
  (void)design.snap({80, 80}, kAllItems, kSnapEndPoint);
  // At (80, 80) no end point shares the x or the y, so no new line takes the place of the old one.
  EXPECT_FALSE(engineFindConx(&design.view, &vertical));

  engineClearConstructionLines(&design.view);
  EXPECT_FALSE(engineFindConx(&design.view, &vertical));

  // Without the alignment flags the search leaves no lines.
  engineSetSnapFlags(&design.view, 0, 0, 0);
  (void)design.snap({0.1f, 20.2f}, kAllItems, kSnapEndPoint);
  // The same position gave two lines above, so the flags alone make the difference.
  EXPECT_FALSE(engineFindConx(&design.view, &vertical));
}

TEST(SnapSearch, ReferencesResolveBackToTheirItems) {
  SnapDesign design;
  const SnapResult r = design.snap({25, 22.4f}, kAllItems, 0);
  ASSERT_EQ(r.hasItem, 1);
  for (const std::string& text : {r.itemReference, "START(" + r.itemReference + ")"}) {
    // Declared inside the loop so that an item found for the first text cannot pass for the answer
    // to the second.
    ItemPtr item;
    SectionCursor cursor;
    ASSERT_TRUE(engineResolveReference(&design.workspace, &design.view, text, &item, &cursor)) << text;
    EXPECT_EQ(item->number, 200);
  }
  ItemPtr item;
  SectionCursor cursor;
  EXPECT_FALSE(engineResolveReference(&design.workspace, &design.view, "(,7)", &item, &cursor));
  // A good reference with a command behind it is refused as a whole; its valid front part is not
  // resolved.
  EXPECT_FALSE(engineResolveReference(&design.workspace, &design.view, r.itemReference + ";DEL ALL", &item, &cursor));
}

TEST(SnapSearch, NearestPointAndLengthAlongItems) {
  LineItem* line = testkit::line({0, 0}, {10, 0}, {.type = 0, .number = 100});
  // The owner frees the line even when a failed assertion leaves the test early.
  ItemPtr owner(line);
  Point2D nearest;
  float along = 0;
  ASSERT_TRUE(engineNearestPointOnItem({2.5f, 1}, line, &nearest, &along));
  EXPECT_FLOAT_EQ(nearest.x, 2.5f);
  EXPECT_FLOAT_EQ(along, 2.5f);
  ASSERT_TRUE(engineNearestPointOnItem({-3, 1}, line, &nearest, &along));  // off the piece: its start
  EXPECT_FLOAT_EQ(nearest.x, 0.0f);
  EXPECT_FLOAT_EQ(along, 0.0f);
  ItemPtr text(newItemOf<TextItem>());
  // A text has no course to measure along, so the answer is false.
  EXPECT_FALSE(engineNearestPointOnItem({0, 0}, text.get(), &nearest, &along));
}

TEST(SnapSearch, BezierExtremesLieWhereTheCurveTurns) {
  auto* curve = newItemOf<BezierItem>();
  ItemPtr owner(curve);
  // An arch from (0,0) to (10,0) whose top lies at t = 0.5.
  curve->start = {0, 0}, curve->control1 = {0, 10}, curve->control2 = {10, 10}, curve->end = {10, 0};
  BoundingBox box;
  // The height is 30t(1 - t), which turns at t = 0.5. The x value 30t² - 20t³ turns only at t = 0
  // and 1, the curve's own ends, and these are not reported, which leaves one extreme.
  const std::vector<float> extremes = engineBezierExtremes(curve, &box);
  ASSERT_EQ(extremes.size(), 1u);
  EXPECT_NEAR(extremes[0], 0.5f, 0.01f);
  // 30 * 0.5 * 0.5 = 7.5: the box follows the curve and not the control points at y 10.
  EXPECT_NEAR(box.ymax, 7.5f, 0.01f);
}

TEST(ReferenceGrammar, RefusesTextThatCouldEndOrSplitACommand) {
  struct Case {
    const char* text;
    bool plain;
  };
  const Case cases[] = {
      {"(:A1,2)", true},
      {"START((:A1,2))", true},
      {"(XORD(END((,1))),YORD(START((,2))))", true},
      {"CooRD((XORD(x),1.5*#m))", true},
      {"('a;b',1)", true},  // a quoted semicolon is text
      {"", false},
      {"(,1);DEL ALL", false},
      {"(,1)\nDEL ALL", false},
      {"(,1)\rx", false},
      {"((,1)", false},
      {"(,1))", false},
      {"('open,1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPlainReferenceText(c.text), c.plain) << c.text;
  // The parentheses balance, but with them the text is two characters over the limit.
  EXPECT_FALSE(isPlainReferenceText("(" + std::string(kSnapTextLimit, 'a') + ")"));
}

TEST(SnapSelectionFrames, FramedThenErasedThroughTheEntries) {
  SnapDesign d;
  // The test owns this entry and the owner below merely points to it, so it is released at the
  // end, after the last use.
  ItemListEntry* list = newItemListEntryFor(d.workspace.currentSection, 200);
  SelectionOwner owner{kListBoxOwner, list};
  engineAddSelectionFrame(&d.workspace, &d.view, &owner);
  ASSERT_EQ(d.view.selectionFrames.size(), 1u);
  // A hint put in by hand gives engineEraseHints something to remove; the second call then finds
  // nothing and answers false.
  d.view.constructionLines.push_back({{0, 0}, {0, 5}, "CONX(END(:S,2))"});
  RedrawRegion region;
  engineEraseSelectionFrames(&d.workspace, &d.view, &region);
  EXPECT_TRUE(d.view.selectionFrames.empty());
  int boxes = 0;
  for (const RectNode* n = region.boxes; n; n = n->next) ++boxes;
  EXPECT_EQ(boxes, 9) << "the nine handles of (20,20)-(30,25)";
  EXPECT_TRUE(engineEraseHints(&d.workspace, &d.view, &region));
  // Erasing the frames added boxes to the region, while erasing hints asks for a full redraw.
  EXPECT_EQ(region.fullRedraw, 1);
  EXPECT_FALSE(engineEraseHints(&d.workspace, &d.view, nullptr));
  releaseItemList(&list);
}

}  // namespace snap_entries_test
}  // namespace
}  // namespace engine
