// Picking items at a point: distances to items of each kind worked out by
// hand, the best candidate among lines and construction items lying on
// each other, snapping to ends, middles and crossings, the position along
// the picked line, and the nearest two items with their ambiguity rules.
#include "engine/scan/item_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../sections/tree_fixture.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/segments.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_picking_test {

using testing::TreeWorkspace;

ConItem* conLine(int16_t n, Point2D point, Point2D direction) {
  auto* con = newItemOf<ConItem>();
  con->number = n;
  con->point = point;
  con->vector = direction;
  return con;
}

TextItem* textItem(int16_t n, Point2D at, float width, float height) {
  auto* text = newItemOf<TextItem>();
  text->number = n;
  text->justification = 6;  // bottom left
  text->placement.position = at;
  text->placement.width = width;
  text->placement.height = height;
  return text;
}

TEST(PickDistances, ByKind) {
  const SegmentGeom line = straightSegment({0, 0}, {10, 0});
  EXPECT_FLOAT_EQ(segmentDistanceSq({-3, 4}, line), 25.0f);  // before the start
  EXPECT_FLOAT_EQ(segmentDistanceSq({13, 4}, line), 25.0f);  // beyond the end
  EXPECT_FLOAT_EQ(segmentDistanceSq({5, -2}, line), 4.0f);   // across
  // The upper half of the circle of radius 2 about the origin, counterclockwise.
  SegmentGeom arc;
  arc.start = {2, 0};
  arc.end = {-2, 0};
  arc.centre = {0, 0};
  arc.radius = 2.0f;
  arc.sweep = 3.1415926f;
  arc.length = 2 * 3.1415926f;
  EXPECT_NEAR(segmentDistanceSq({0, 3}, arc), 1.0f,
              testkit::kRoundingTolerance);  // within the span: radially
  EXPECT_NEAR(segmentDistanceSq({0, 1}, arc), 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(segmentDistanceSq({0, -3}, arc), 13.0f,
              testkit::kComputedTolerance);  // below: to the nearer end (2, 0)
  arc.sweep = -arc.sweep;  // the lower half, clockwise
  EXPECT_NEAR(segmentDistanceSq({0, -3}, arc), 1.0f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(segmentDistance({5, 3}, {0, 0}, {10, 0}), 3.0f);
  EXPECT_FLOAT_EQ(segmentDistance({14, 3}, {0, 0}, {10, 0}), 5.0f);
  EXPECT_FLOAT_EQ(segmentDistance({5, 3}, {0, 0}, {0.001f, 0}), std::hypot(4.999f, 3.0f));
  // A text block 4 x 1 from (10, 10) by its lower left corner.
  TextPlacement text;
  text.position = {10, 10};
  text.width = 4;
  text.height = 1;
  EXPECT_FLOAT_EQ(textDistanceSq({12, 10.5f}, text, 6), 0.0f);  // inside
  EXPECT_FLOAT_EQ(textDistanceSq({12, 13}, text, 6), 4.0f);     // above
  EXPECT_FLOAT_EQ(textDistanceSq({17, 14}, text, 6), 18.0f);    // off the corner (3, 3)
  EXPECT_FLOAT_EQ(textDistanceSq({10, 10.5f}, text, 4), 0.0f);  // centred on the anchor
  EXPECT_FLOAT_EQ(textDistanceSq({13, 10}, text, 4), 1.0f);
  MaskItem mask;
  mask.position = {0, 0};
  mask.direction = {0, 1};
  mask.width = 4;  // along the direction
  mask.length = 2;
  EXPECT_FLOAT_EQ(maskDistanceSq({0, 5}, mask), 9.0f);
  EXPECT_FLOAT_EQ(maskDistanceSq({3, 0}, mask), 4.0f);
  ConItem con;
  con.point = {0, 1};
  con.vector = {1, 0};
  EXPECT_FLOAT_EQ(conDistanceSq({50, 4}, con), 9.0f);
  con.form = 1;
  con.vector = {0, 2};  // circle of radius 2 about (0, 1)
  EXPECT_FLOAT_EQ(conDistanceSq({5, 1}, con), 9.0f);
  ImageItem image;
  image.corners = {Point2D{0, 0}, Point2D{4, 0}, Point2D{0, 3}, Point2D{4, 3}};
  EXPECT_FLOAT_EQ(imageDistance({2, 1}, image), 1.0f);  // to the lower side
  EXPECT_FLOAT_EQ(imageDistanceSq({7, 7}, image), 25.0f);
}

TEST(PickDistances, CoincidingSegmentsAndKindFlags) {
  const SegmentGeom longer = straightSegment({0, 0}, {10, 0});
  EXPECT_TRUE(segmentsCoincide(straightSegment({2, 0.004f}, {5, 0}), longer));
  EXPECT_FALSE(segmentsCoincide(longer, straightSegment({2, 0}, {5, 0})));  // its ends off the shorter
  EXPECT_FALSE(segmentsCoincide(straightSegment({2, 0.01f}, {5, 0}), longer));
  EXPECT_TRUE(pickKindFlags(0, ItemKind::Con).line);
  EXPECT_FALSE(pickKindFlags(1, ItemKind::Con).line);
  EXPECT_TRUE(pickKindFlags(6, ItemKind::Bezier).other);
  EXPECT_FALSE(pickKindFlags(7, ItemKind::Line).line);
  EXPECT_TRUE(pickKindFlags(14, ItemKind::FileWin).other);
  EXPECT_FALSE(pickKindFlags(15, ItemKind::Mask).other);
}

struct PickTree : TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  SectionCursor cursor() {
    SectionCursor c;
    c.workspace = &workspace;
    c.section = root();
    return c;
  }
  PickResult pick(Point2D p, int mode, int refine = 0, int gate = 1, const PickSettings& settings = {}) {
    PickResult result;
    pickItemsNear(cursor(), nullptr, p, refine, gate, mode, 0.5f, &result, settings);
    EXPECT_TRUE(engineStatus().statusCode.isBlank());
    return result;
  }
};

TEST(ItemPick, ConstructionLinesOverLinesByMode) {
  PickTree t;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  t.add(conLine(200, {-50, 0}, {1, 0}));
  PickResult result = t.pick({5, 0.1f}, 0);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->kind, ItemKind::Con);
  result = t.pick({5, 0.1f}, 3);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 100);
  // Within r of the line's end a refining pick takes the line in mode 0 too.
  result = t.pick({9.8f, 0.1f}, 0, 1, 1);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 100);
}

TEST(ItemPick, TheShorterOfCoincidingLinesFarItemsAndType99) {
  PickTree t;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  t.add(testkit::line({2, 0}, {8, 0}, {.number = 200}));
  t.add(testkit::line({0, 5}, {10, 5}, {.type = 99, .number = 300}));
  PickResult result = t.pick({5, 0.2f}, 1);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 200);
  EXPECT_EQ(t.pick({5, 0.6f}, 1).best, nullptr);  // beyond r
  EXPECT_EQ(t.pick({5, 5.0f}, 1).best, nullptr);  // line type 99
}

TEST(ItemPick, APartPreferenceTakesTheLineInAPart) {
  PickTree t;
  ItemTreeNode* part = t.addSection("P5", 400);
  part->record->sectionClass = 1005;
  part->record->marginMode = 10;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}), part);
  t.add(testkit::line({2, 0}, {8, 0}, {.number = 200}));
  const ItemTreeNode* found = nullptr;
  int number = 0;
  bool low = false;
  EXPECT_TRUE(findEnclosingPart(part, 3, &found, &number, &low));
  EXPECT_EQ(found, part);
  EXPECT_EQ(number, 5);
  EXPECT_FALSE(findEnclosingPart(part, 4, &found, &number, &low));  // margin mode 10 ends in 0
  EXPECT_EQ(enclosingPartSection(part), part);
  PickResult result;
  pickItemsNear(t.cursor(), nullptr, {5, 0.1f}, 0, 1, 1, 0.5f, &result);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 200);  // the shorter
  result.partPreference = 3;
  pickItemsNear(t.cursor(), nullptr, {5, 0.1f}, 0, 1, 1, 0.5f, &result);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 100);  // the one in the part
  EXPECT_EQ(result.bestCursor.section, part);
}

// Line 1.00 (0,0)-(10,0) of type 1 in section A and the shorter line 1.00
// (2,0)-(8,0) of type 102 in section B lie on each other; each section
// also holds a line parallel to them above (where the point lies) whose
// pointage decides whether it counts. A probe from the point's foot on the
// later candidate (B's) runs up and meets A's and B's parallels.
TEST(ItemPick, ALineTypePreferenceProbesTheSectionsOfTwoPreferredLines) {
  struct Case {
    const char* what;
    float aAbove, bAbove;           // heights of the parallels
    int16_t aPointage, bPointage;   // of the parallels
    uint8_t preference;
    int16_t winner;                 // section number of the picked line
  };
  const Case cases[] = {
      {"A's parallel is nearer", 1.0f, 2.0f, 1, 1, 1, 100},
      {"B's parallel is nearer", 2.0f, 0.8f, 1, 1, 1, 200},
      {"A's nearer parallel has no pointage", 1.0f, 2.0f, 0, 1, 1, 200},
      {"no parallel counts: B's is not nearer", 1.0f, 2.0f, 0, 0, 1, 100},
      {"without the preference the shorter", 1.0f, 2.0f, 1, 1, 0, 200},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PickTree t;
    ItemTreeNode* a = t.addSection("A", 100);
    ItemTreeNode* b = t.addSection("B", 200);
    t.add(testkit::line({0, 0}, {10, 0}, {.type = 1, .number = 100}), a);
    t.add(testkit::line({2, 0}, {8, 0}, {.type = 102, .number = 100}), b);
    LineItem* aParallel = testkit::line({0, k.aAbove}, {10, k.aAbove}, {.number = 200});
    aParallel->pointage = k.aPointage;
    t.add(aParallel, a);
    LineItem* bParallel = testkit::line({0, k.bAbove}, {10, k.bAbove}, {.number = 200});
    bParallel->pointage = k.bPointage;
    t.add(bParallel, b);
    PickResult result;
    result.lineTypePreference = k.preference;
    pickItemsNear(t.cursor(), nullptr, {5, 0.1f}, 0, 1, 1, 0.5f, &result);
    ASSERT_NE(result.best, nullptr);
    EXPECT_EQ(result.best->number, 100);
    EXPECT_EQ(result.bestCursor.section, k.winner == 100 ? a : b);
  }
}

TEST(ItemPick, ThePartUnderAPoint) {
  PickTree t;
  auto partWith = [&](const char* name, int16_t n, int16_t sectionClass, float x) {
    ItemTreeNode* part = t.addSection(name, n);
    part->record->sectionClass = sectionClass;
    part->record->marginMode = 10;
    t.add(testkit::line({x, 0}, {x + 10, 0}, {.number = 100}), part);
    t.add(testkit::line({x + 10, 0}, {x + 10, 10}, {.number = 200}), part);
    t.add(testkit::line({x + 10, 10}, {x, 10}, {.number = 300}), part);
    t.add(testkit::line({x, 10}, {x, 0}, {.number = 400}), part);
  };
  partWith("P1", 100, 1001, 0);
  partWith("P2", 200, 1002, 20);
  t.add(testkit::line({-5, -5}, {40, -5}, {.number = 300}));
  struct Case {
    Point2D p;
    int part;  // 0: none
  };
  for (const Case& k : {Case{{5, 5}, 1}, Case{{25, 5}, 2}, Case{{30, 5}, 2}, Case{{15, 5}, 0}, Case{{5, -5}, 0}}) {
    SectionCursor part;
    int number = -1;
    EXPECT_EQ(findPartSectionAt(t.cursor(), nullptr, k.p, &part, &number), k.part > 0) << k.p.x;
    EXPECT_EQ(number, k.part) << k.p.x;
    if (k.part) {
      EXPECT_EQ(part.section, findSectionNode(t.root(), int16_t(100 * k.part))) << k.p.x;
    }
    const ItemTreeNode* node = nullptr;
    EXPECT_EQ(pointPartInSection(t.cursor(), k.p, &node, &number), k.part > 0) << k.p.x;
    EXPECT_EQ(number, k.part) << k.p.x;
  }
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(ItemPick, EndsMiddlesCrossingsAndThePositionAlong) {
  PickTree t;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  // Far from the ends: the point moves to the start, the position tells
  // where along the line the pick was.
  PickResult result = t.pick({2.5f, 0.3f}, 1);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.hit, 1);
  EXPECT_EQ(result.onItem, 1);
  EXPECT_FLOAT_EQ(result.point.x, 0.0f);
  EXPECT_NEAR(result.relativePosition, 0.25f, 1e-6f);
  // Near the end: snapped to it (the refinements of a refining pick).
  result = t.pick({9.8f, 0.1f}, 1, 1, 1);
  EXPECT_EQ(result.endFlag, 0);
  EXPECT_FLOAT_EQ(result.point.x, 10.0f);
  EXPECT_EQ(result.hit, 1);
  // The middle, when asked.
  PickSettings middles;
  middles.snapMiddles = true;
  result = t.pick({5.2f, 0.1f}, 1, 1, 1, middles);
  EXPECT_EQ(result.midpoint, 1);
  EXPECT_FLOAT_EQ(result.point.x, 5.0f);
  EXPECT_EQ(result.onItem, 0);
  // Near where two lines cross, a refining pick takes the crossing.
  t.add(testkit::line({3, -4}, {3, 4}, {.number = 200}));
  result = t.pick({3.2f, 0.2f}, 1, 1, 1);
  ASSERT_NE(result.second, nullptr);
  EXPECT_EQ(result.intersection, 1);
  EXPECT_NEAR(result.point.x, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(result.point.y, 0.0f, testkit::kRoundingTolerance);
  // A short line with both ends within r: the nearer end.
  PickTree shortLine;
  shortLine.add(testkit::line({0, 0}, {0.4f, 0}, {.number = 100}));
  result = shortLine.pick({0.3f, 0.1f}, 1, 1, 1);
  EXPECT_EQ(result.endFlag, 0);
  EXPECT_FLOAT_EQ(result.point.x, 0.4f);
}

ConItem* conCircle(Point2D centre, float radius) {
  auto* con = newItemOf<ConItem>();
  con->form = 1;
  con->point = centre;
  con->vector = {radius, 0};
  return con;
}

// A pick tree whose current view holds temporary items and markers.
struct ViewPickTree : TreeWorkspace {
  std::unique_ptr<EngineView> view{newEngineView()};
  CurrentContextScope scope{&workspace, view.get()};
  SectionCursor cursor() {
    SectionCursor c;
    c.workspace = &workspace;
    c.section = root();
    return c;
  }
  PickResult pick(Point2D p, const PickSettings& settings = {}) {
    PickResult result;
    pickItemsNear(cursor(), nullptr, p, 1, 1, 0, 0.5f, &result, settings);
    return result;
  }
};

TEST(ItemPick, TheViewsConstructionItemsCentresAndMarkers) {
  ViewPickTree t;
  t.add(testkit::line({30, -5}, {30, 5}, {.number = 200}));
  appendViewTempItem(t.view.get(), ItemPtr(conLine(0, {0, 2}, {1, 0})), "C1");
  appendViewTempItem(t.view.get(), ItemPtr(conLine(0, {0, 4}, {1, 0})), "");  // unnamed: not picked
  appendViewTempItem(t.view.get(), ItemPtr(conCircle({20, 0}, 3)), "C2");
  appendViewTempItem(t.view.get(), ItemPtr(conCircle({30.3f, 0}, 2)), "C3");
  PickResult result = t.pick({5, 2.1f});
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->kind, ItemKind::Con);
  EXPECT_EQ(t.pick({5, 4.1f}).best, nullptr);
  // Near a circle's centre, far from the circle: the centre is picked.
  result = t.pick({20.1f, 0.1f});
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.centre, 1);
  EXPECT_EQ(result.hit, 1);
  EXPECT_FLOAT_EQ(result.point.x, 20.0f);
  EXPECT_FLOAT_EQ(result.point.y, 0.0f);
  // A centre nearer than the ends of a line that was hit wins over it, but
  // only while ends are snapped to.
  result = t.pick({30.2f, 0.05f});
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.centre, 1);
  EXPECT_FLOAT_EQ(result.point.x, 30.3f);
  PickSettings noEnds;
  noEnds.snapEnds = false;
  result = t.pick({30.2f, 0.05f}, noEnds);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 200);
  EXPECT_EQ(result.centre, 0);
  // A marker near the point names it; with nothing else hit it is the pick.
  auto* marker = textItem(0, {50, 50}, 1, 1);
  packStdString("M1", &marker->text);
  appendViewMarkerNode(t.view.get(), ItemPtr(marker), "M1");
  result = t.pick({50.1f, 50.2f});
  EXPECT_EQ(result.markerText, "M1");
  EXPECT_EQ(result.hit, 1);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->kind, ItemKind::Text);
  EXPECT_EQ(t.pick({51, 51}).markerText, "");  // beyond r
  freeViewTempNode(&t.view->tempItems[0]);
  EXPECT_EQ(t.pick({5, 2.1f}).best, nullptr);
}

TEST(ItemPick, APointSelectionUsesTheWorkspacesPickSettings) {
  ViewPickTree t;
  initItemFilter(&t.view->filter);
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  auto pickAt = [&](Point2D p, bool pointSelection) {
    PickResult result;
    pickItemsAtPoint(t.cursor(), p, 1, 0, 1, 0.5f, pointSelection, &result);
    return result;
  };
  EXPECT_FLOAT_EQ(pickAt({9.8f, 0.1f}, false).point.x, 10.0f);  // ends snapped to
  t.workspace.pickSettings.snapEnds = 0;
  EXPECT_FLOAT_EQ(pickAt({9.8f, 0.1f}, true).point.x, 0.0f);
  EXPECT_FLOAT_EQ(pickAt({9.8f, 0.1f}, false).point.x, 10.0f);  // settings only for a point selection
  // An end distance of 2 turns the gate on: the position lies 2 from the
  // nearer end.
  t.workspace.pickSettings.endDistanceOn = 1;
  t.workspace.pickSettings.endDistance = 2.0f;
  PickResult result = pickAt({2.5f, 0.3f}, true);
  EXPECT_EQ(result.onItem, 1);
  EXPECT_NEAR(result.relativePosition, 0.2f, 1e-6f);
  EXPECT_NEAR(pickAt({8.5f, 0.3f}, true).relativePosition, 0.8f, 1e-6f);
}

TEST(ItemPick, APromptForAPointSelectionAsksForTheWorkspacesSettings) {
  ViewPickTree t;
  initItemFilter(&t.view->filter);
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  t.workspace.pickSettings.snapEnds = 0;
  EngineGlobals& g = engineGlobals();
  const auto savedCode = g.commandCode;
  const auto savedPresent = g.parsed.present;
  auto pickAt = [&](int32_t command, bool pointSel) {
    g.commandCode = command;
    g.parsed.present.reset();
    if (pointSel) g.parsed.present.set(202);
    PickResult result;
    pickItemsAtPoint(t.cursor(), {9.8f, 0.1f}, 1, 0, 1, 0.5f, &result);
    return result.point.x;
  };
  EXPECT_FLOAT_EQ(pickAt(288, true), 0.0f);    // the settings: no end snapped to
  EXPECT_FLOAT_EQ(pickAt(288, false), 10.0f);  // a prompt without POINTSEL
  EXPECT_FLOAT_EQ(pickAt(287, true), 10.0f);   // another command
  g.commandCode = savedCode;
  g.parsed.present = savedPresent;
}

// NOGRAPHics on the running command: the walk's class mode 2 passes by a
// picture section (class 992) and the line in it.
TEST(ItemPick, NoGraphicsOnTheRunningCommandPassesGraphicsSectionsBy) {
  PickTree t;
  ItemTreeNode* graphics = t.addSection("G", 100);
  graphics->record->sectionClass = 992;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}), graphics);
  EngineGlobals& g = engineGlobals();
  const auto savedPresent = g.parsed.present;
  g.parsed.present.reset();
  EXPECT_NE(t.pick({5, 0.1f}, 1).best, nullptr);
  g.parsed.present.set(175);
  EXPECT_EQ(t.pick({5, 0.1f}, 1).best, nullptr);
  g.parsed.present = savedPresent;
}

TEST(ItemPick, TheNearestTwoAndTheirAmbiguity) {
  PickTree t;
  t.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  t.add(textItem(200, {4, 0.3f}, 2, 1));  // 0.3 above the line
  PickResult result;
  // The line and the text at 0.14 and 0.16: too close to tell apart.
  pickNearestTwoItems(t.cursor(), nullptr, {5, 0.14f}, 0.5f, false, true, &result);
  EXPECT_EQ(result.best, nullptr);
  pickNearestTwoItems(t.cursor(), nullptr, {5, 0.14f}, 0.5f, false, false, &result);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 100);
  ASSERT_NE(result.second, nullptr);
  EXPECT_EQ(result.second->number, 200);
  // Only one item within r: refused when both are wanted.
  pickNearestTwoItems(t.cursor(), nullptr, {5, -0.2f}, 0.5f, true, false, &result);
  EXPECT_EQ(result.best, nullptr);
  // A construction line as near as the line: the line is kept.
  PickTree c;
  c.add(testkit::line({0, 0}, {10, 0}, {.number = 100}));
  c.add(conLine(200, {0, 0.2f}, {1, 0}));
  pickNearestTwoItems(c.cursor(), nullptr, {5, 0.11f}, 0.5f, false, true, &result);
  ASSERT_NE(result.best, nullptr);
  EXPECT_EQ(result.best->number, 100);
}

}  // namespace item_picking_test
}  // namespace
}  // namespace engine
