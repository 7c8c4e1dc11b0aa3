// The view's markers and the die overlays drawn from the view's records:
// marker colours and outlines, pointers, stripping areas and rule crossings.
#include "engine/design_plot/view_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/die_overlays.h"
#include "engine/design_plot/layout_marks.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/design_plot/overlay_fixture.h"

namespace engine {
namespace {
namespace view_markers_test {

ViewMarkerEntry entryOf(int16_t kind, Item* items) {
  ViewMarkerEntry entry;
  entry.kind = kind;
  entry.items.reset(items);
  return entry;
}

int countOf(const Item* list) { return countItems(list); }

// Consecutive items meet and the last ends where the first starts.
bool closedOutline(const Item* list) {
  std::vector<SegmentGeom> lines;
  for (const Item* i = list; i; i = i->next)
    if (const LineItem* l = asLine(i)) lines.push_back(l->geometry);
  if (lines.empty()) return false;
  for (size_t k = 0; k < lines.size(); ++k) {
    const Point2D end = lines[k].end;
    const Point2D next = lines[(k + 1) % lines.size()].start;
    if (std::hypot(end.x - next.x, end.y - next.y) > 0.01f) return false;
  }
  return true;
}

TEST(MarkerColour, FollowsTheKindTheFirstItemsSecondTypeCodeAndTheLength) {
  struct Case {
    int16_t kind;
    int16_t code;
    float length;
    pal::COLORREF expected;
  } cases[] = {
      {16, 3, 1, 0xFF8CFF}, {16, 2, 1, 0x288CFF}, {16, 1, 1, 0xE68C8C}, {16, 0, 1, 0xB4C850},
      {19, 18, 1, 0xFFF1E0}, {20, 24, 1, 0xC8FFD2}, {19, 5, 1, 0xFFD7FF}, {22, 0, 1, 0xD7FFD7},
      {23, 0, 1, 0xEFEFC3}, {24, 0, 1, 0xFFD7FF}, {30, 18, 1, 0xFFE6C8}, {30, 0, 1, 0xFFAAFF},
      {30, 0, 3.75f, 0xFFB9FF},  // t = 0.5: green 170 + 15
      {30, 0, 100, 0xFFC8FF},    // t capped at 1: green 200
  };
  for (const Case& c : cases) {
    ViewMarkerEntry entry = entryOf(c.kind, testkit::line({0, 0}, {c.length, 0}, {.pointage = c.code}));
    EXPECT_EQ(markerColour(entry, 1.0f), c.expected) << c.kind << " " << c.code << " " << c.length;
  }
}

TEST(MarkerOutline, OutlinesMissTheItemWhenTheyFallShortOfItsWidthByMoreThanTwoPercent) {
  const BoundingBox box{0, 100, 0, 10};
  ItemListPtr covering(testkit::line({-1, 5}, {101, 5}));
  ItemListPtr nearly(testkit::line({1.5f, 5}, {98.5f, 5}));
  ItemListPtr shortLeft(testkit::line({2.5f, 5}, {100, 5}));
  ItemListPtr shortRight(testkit::line({0, 5}, {97.5f, 5}));
  EXPECT_FALSE(outlineMissesItem(box, covering.get()));
  EXPECT_FALSE(outlineMissesItem(box, nearly.get()));
  EXPECT_TRUE(outlineMissesItem(box, shortLeft.get()));
  EXPECT_TRUE(outlineMissesItem(box, shortRight.get()));
}

TEST(MarkerOutline, ATinyItemGetsACircleAndALongOneAClosedOffsetRoundIt) {
  // One item of length 0.1 at d = 1: a circle of diameter 2 about its box's
  // centre, in the item's line type.
  ViewMarkerEntry tiny = entryOf(30, testkit::line({10, 10}, {10.1f, 10}, 5));
  ItemListPtr circle(markerOutline(tiny, 1.0f));
  ASSERT_TRUE(circle);
  const LineItem* arc = asLine(circle.get());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(countOf(circle.get()), 1);
  EXPECT_NEAR(arc->geometry.radius, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc->geometry.centre.x, 10.05f, testkit::kComputedTolerance);
  EXPECT_NEAR(arc->geometry.centre.y, 10.0f, testkit::kComputedTolerance);
  EXPECT_EQ(arc->typeCode, 5);

  // A long line: a closed outline round it, at least d off each side.
  ViewMarkerEntry longOne = entryOf(30, testkit::line({0, 0}, {50, 0}));
  ItemListPtr outline(markerOutline(longOne, 1.0f));
  ASSERT_TRUE(outline);
  EXPECT_TRUE(closedOutline(outline.get()));
  BoundingBox box;
  itemListBox(outline.get(), &box);
  EXPECT_LE(box.ymin, -1.0f + 1e-4f);
  EXPECT_GE(box.ymax, 1.0f - 1e-4f);
  EXPECT_FALSE(outlineMissesItem(BoundingBox{0, 50, 0, 0}, outline.get()));

  // A closed square is offset outwards.
  Item* square = nullptr;
  const Point2D c[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  for (int k = 0; k < 4; ++k) appendItem(&square, testkit::line(c[k], c[(k + 1) % 4]));
  ViewMarkerEntry loop = entryOf(30, square);
  ItemListPtr around(markerOutline(loop, 1.0f));
  ASSERT_TRUE(around);
  itemListBox(around.get(), &box);
  EXPECT_LT(box.xmin, 0.0f);
  EXPECT_GT(box.xmax, 20.0f);

  // Kinds 20, 22 and 23 are their own area.
  for (int16_t kind : {20, 22, 23}) {
    ViewMarkerEntry own = entryOf(kind, testkit::line({0, 0}, {50, 0}));
    ItemListPtr copy(markerOutline(own, 1.0f));
    ASSERT_TRUE(copy);
    EXPECT_EQ(countOf(copy.get()), 1);
    EXPECT_FLOAT_EQ(asLine(copy.get())->geometry.end.x, 50.0f);
  }
}

TEST(PointerOutline, IsAClosedTwelveCornerBandOrAnEightCornerPointerBeyondTheEnd) {
  ItemListPtr item(testkit::line({0, 0}, {100, 0}));
  Item* second = nullptr;
  ItemListPtr band(pointerOutline(0, *item, 1.0f, &second));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(countOf(band.get()), 12);
  EXPECT_TRUE(closedOutline(band.get()));
  BoundingBox box;
  itemListBox(band.get(), &box);
  // Half the band's width s / 2 = 0.28 off the line, the barbs reach
  // tan(20 degrees) * 5 s beyond that; the band spans the item.
  EXPECT_NEAR(box.xmin, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 100.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymax, 0.28f + std::tan(0.3490658f) * 2.8f, testkit::kComputedTolerance);
  for (const Item* i = band.get(); i; i = i->next) EXPECT_EQ(i->typeCode, 14);

  // Code 3 on a short item: eight corners reaching beyond the end, and the
  // same shape turned half a turn about the middle.
  ItemListPtr shortItem(testkit::line({0, 0}, {2, 0}));
  ItemListPtr ahead(pointerOutline(3, *shortItem, 1.0f, &second));
  ItemListPtr behind(second);
  EXPECT_EQ(countOf(ahead.get()), 8);
  ASSERT_TRUE(behind);
  EXPECT_EQ(countOf(behind.get()), 8);
  EXPECT_TRUE(closedOutline(ahead.get()));
  itemListBox(ahead.get(), &box);
  EXPECT_NEAR(box.xmax, 2.0f + 2.8f + 5.4f, testkit::kChainedTolerance);
  BoundingBox turned;
  itemListBox(behind.get(), &turned);
  EXPECT_NEAR(turned.xmin, -(2.8f + 5.4f), testkit::kChainedTolerance);
}

using ViewOverlays = testing::ScreenOverlayTest;

TEST_F(ViewOverlays, MarkersFillTheirAreasFirstOneTwiceAndDrawPlainItemsLast) {
  EXPECT_EQ(drawViewMarkers(&t.workspace, view.get(), plot.get(), identityTransform()), 0);
  auto& markers = view->dieOverlays.markers;
  markers.push_back(entryOf(16, testkit::line({10, 10}, {60, 10}, {.pointage = 2})));
  markers.push_back(entryOf(22, testkit::line({10, 50}, {60, 50})));
  markers.push_back(entryOf(21, testkit::line({10, 80}, {60, 80})));
  markers.push_back(entryOf(30, testkit::line({500, 500}, {600, 500})));  // outside the clip box
  EXPECT_EQ(drawViewMarkers(&t.workspace, view.get(), plot.get(), identityTransform()), 2);
  EXPECT_EQ(dc.count("FillPath"), 3);
  EXPECT_EQ(brushes(contrastWithBackground(0x288CFF)), 2);
  EXPECT_EQ(brushes(contrastWithBackground(0xD7FFD7)), 1);
  EXPECT_GT(lines(), 0);  // the kind-21 item
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ViewOverlays, StrippingAreasInsideTheBoxAreFilledInTheirColours) {
  auto addArea = [&](float lo, float hi, uint32_t colour) {
    StrippingArea area;
    Item* outline = nullptr;
    const Point2D c[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int k = 0; k < 4; ++k) appendItem(&outline, testkit::line(c[k], c[(k + 1) % 4]));
    area.outline.reset(outline);
    area.box = BoundingBox{lo, hi, lo, hi};
    area.colour = colour;
    view->dieOverlays.strippingAreas.push_back(std::move(area));
  };
  addArea(10, 30, 0x112233);
  addArea(40, 60, 0x445566);
  addArea(500, 600, 0x778899);  // outside
  EXPECT_EQ(drawStrippingAreas(view.get(), plot.get(), identityTransform(), plot->clipBox), 2);
  EXPECT_EQ(dc.count("FillPath"), 3);
  EXPECT_EQ(brushes(0x112233), 2);
  EXPECT_EQ(brushes(0x445566), 1);
  EXPECT_EQ(brushes(0x778899), 0);
}

RuleCrossingEntry rule(Point2D a, Point2D b, int16_t type, int16_t pointage = 0) {
  RuleCrossingEntry entry;
  entry.items.reset(testkit::line(a, b, {.type = type, .pointage = pointage}));
  itemBox(entry.items.get(), &entry.box);
  return entry;
}

TEST_F(ViewOverlays, RuleCrossingsMarkTheOuterRulesOrEveryCrossing) {
  EXPECT_EQ(drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform()), 0);  // no record
  auto record = std::make_unique<RuleCrossingRecord>();
  for (float y : {10.0f, 30.0f, 50.0f}) record->horizontal.push_back(rule({0, y}, {90, y}, 2));
  record->horizontal.push_back(rule({0, 70}, {90, 70}, 1));  // line type 1: not counted
  for (float x : {20.0f, 40.0f, 60.0f}) record->vertical.push_back(rule({x, 0}, {x, 90}, 2));
  record->showCrossings = 1;
  view->dieOverlays.ruleCrossings = std::move(record);
  // The outer rules are 10 and 50, 20 and 60: 8 of the 9 crossings touch
  // one (all but 30 x 40); the gaps between verticals are marked on the
  // outer horizontals (2 x 2), the gaps between horizontals on the outer
  // verticals (2 x 2; the rule of line type 1 makes no gap).
  EXPECT_EQ(drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform()), 16);
  EXPECT_GT(lines(), 0);

  view->dieOverlays.ruleCrossings->showAllCrossings = 1;
  // Every crossing (9), every gap between verticals (3 x 2), between
  // horizontals (3 x 2).
  EXPECT_EQ(drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform()), 21);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ViewOverlays, RuleLinesAndTagsAreDrawnWithTheirPens) {
  auto record = std::make_unique<RuleCrossingRecord>();
  record->horizontal.push_back(rule({0, 10}, {90, 10}, 85));
  record->tags.push_back(rule({5, 5}, {15, 5}, 2));
  record->tags.push_back(rule({5, 25}, {15, 25}, 4, 3));
  record->showRuleLines = 1;
  record->skipTagTypes = 1;  // the tags of types 2 and 4 are left out
  view->dieOverlays.ruleCrossings = std::move(record);
  EXPECT_EQ(drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform()), 0);
  const int ruleOnly = lines();
  EXPECT_GT(ruleOnly, 0);
  dc.clear();
  view->dieOverlays.ruleCrossings->skipTagTypes = 0;
  drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform());
  EXPECT_GT(lines(), ruleOnly);
  // With every crossing shown a tag of second type code 3 gets a cross.
  view->dieOverlays.ruleCrossings->showAllCrossings = 1;
  EXPECT_EQ(drawRuleCrossings(&t.workspace, view.get(), plot.get(), identityTransform()), 1);
}

TEST_F(ViewOverlays, PartNamesAreWrittenOnTheLayoutsPlacementsInView) {
  EngineContext& w = t.workspace;
  w.mode = 1;
  w.partCount = 4;
  for (int part : {1, 3}) setPartType(&w, part, kPartTypeOrdinary);
  setPartType(&w, 4, kPartTypeLayout);
  setText("STDR.P1.NAME$", "Carton lid");
  ItemTreeNode* container = t.addSection("O2", 200);
  container->record->sectionClass = kPartsContainerClass;
  ItemTreeNode* layout = t.addSection("LAYOUT", 200, t.addSection("P4", 100, container));
  auto place = [&](const char* name, int16_t n, float x0, float x1) {
    ItemTreeNode* section = t.addSection(name, n, layout);
    const Point2D c[4] = {{x0, 10}, {x1, 10}, {x1, 40}, {x0, 40}};
    for (int k = 0; k < 4; ++k) {
      LineItem* side = testkit::line(c[k], c[(k + 1) % 4]);
      side->number = static_cast<int16_t>(100 * (k + 1));
      t.add(side, section);
    }
  };
  place("N1P1", 100, 10, 90);    // named and in view
  place("N2P3", 200, 10, 90);    // part 3 has no name
  place("N3P1", 300, 500, 600);  // outside the view box
  view->display1.sectionNameSlant = 0.2f;
  EXPECT_EQ(drawPartNames(&w, view.get(), plot.get(), view->display1, identityTransform(), false), 1);
  EXPECT_GT(lines() + dc.count("TextOutW"), 0);
  // Only the current part's layout with partOnly; nothing in simplified
  // drawing.
  w.currentPartNumber = 1;
  EXPECT_EQ(drawPartNames(&w, view.get(), plot.get(), view->display1, identityTransform(), true), 0);
  w.currentPartNumber = 0;
  plotGlobals().lockedDraw = 1;
  EXPECT_EQ(drawPartNames(&w, view.get(), plot.get(), view->display1, identityTransform(), false), 0);
  plotGlobals().lockedDraw = 0;
  EXPECT_EQ(plotGlobals().penColourLocked, 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(PartNameSize, GrowsWithTheViewsWidthOnTheScreenAndIsAShareOfItElsewhere) {
  EngineViewPtr view{newEngineView()};
  view->displayWidth = 1000;  // 290 mm
  EXPECT_FLOAT_EQ(partNameBaseSize(view.get(), true), 3.0f);
  view->displayWidth = 2000;  // 580 mm
  EXPECT_NEAR(partNameBaseSize(view.get(), true), 3.0f + 0.005f * 280.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(partNameBaseSize(view.get(), false), 0.012f * 580.0f, testkit::kComputedTolerance);
}

TEST(CounterDepthShades, SpreadTheDepthsAroundAHalf) {
  testing::StatusGuard guard;
  testing::TreeWorkspace t;
  std::vector<float> equal{0.3f, 0.3f, 0.3f};
  EXPECT_EQ(counterDepthShades(&t.workspace, equal), 3);
  for (float f : equal) EXPECT_FLOAT_EQ(f, 0.5f);  // all equal: one half
  // "CHGT" missing (0): the divisor is 0.005.
  std::vector<float> spread{0.2f, 0.6f};
  counterDepthShades(&t.workspace, spread);
  EXPECT_NEAR(spread[0], (0.2f - 0.4f) * 0.75f / 0.005f + 0.5f, testkit::kChainedTolerance);
  EXPECT_NEAR(spread[1], (0.6f - 0.4f) * 0.75f / 0.005f + 0.5f, testkit::kChainedTolerance);
  // With "CHGT" 2: e = 0.8 is above the spread 0.4 and is used.
  defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CHGT");
  setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "CHGT", 2.0f);
  std::vector<float> deep{0.2f, 0.6f};
  counterDepthShades(&t.workspace, deep);
  EXPECT_NEAR(deep[1], 0.2f * 0.75f / 0.8f + 0.5f, testkit::kRoundingTolerance);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  EXPECT_EQ(shadeColour(0x804020, 0.5f, true), 0x402010u);
  EXPECT_EQ(shadeColour(0x804020, 0.5f, false), 0xBF9F8Fu);
}

TEST(CounterDepthShades, ALoopTakesTheShadeOfTheLastEntryWithItsDepthCode) {
  const std::vector<uint8_t> codes{3, 7, 3};
  const std::vector<float> shades{0.1f, 0.2f, 0.3f};
  EXPECT_FLOAT_EQ(depthShadeFactor(codes, shades, 3), 0.3f * 0.6f);
  EXPECT_FLOAT_EQ(depthShadeFactor(codes, shades, 7), 0.2f * 0.6f);
  EXPECT_FLOAT_EQ(depthShadeFactor(codes, shades, 9), 0.1f * 0.6f);  // no entry: the first
  EXPECT_EQ(depthShadeFactor({}, {}, 3), 0.0f);
  LineItem* first = testkit::line({0, 0}, {1, 0});
  first->subtype = 7;
  EXPECT_EQ(loopDepthCode(first), 7);
  Item* owned = first;
  freeItem(&owned);
}

TEST_F(ViewOverlays, CounterChannelsAreShadedByTheDepthOfTheirSubtype) {
  // A counter-plate layer (class 9) with a channel of line type 100 and
  // depth code 7 and one of line type 110 and depth code 3.
  SectionItem* layer = newNamedSectionItem("COUNTER", 200);
  layer->typeCode = 9;
  ItemTreeNode* node = t.add(layer);
  auto channel = [&](float x0, int16_t type, uint8_t code, int16_t first) {
    const Point2D corners[] = {{x0, 10}, {x0 + 20, 10}, {x0 + 20, 30}, {x0, 30}};
    for (int i = 0; i < 4; ++i) {
      LineItem* l = testkit::line(corners[i], corners[(i + 1) % 4], type);
      l->subtype = code;
      l->number = static_cast<int16_t>(first + 100 * i);
      t.add(l, node);
    }
  };
  channel(10, 100, 7, 100);
  channel(50, 110, 3, 500);
  EXPECT_EQ(drawCounterDepthShading(&t.workspace, view.get(), plot.get(), identityTransform(), 0, nullptr), 0);
  setNumber("CNTP.TYPE", 1);  // a counter plate, but no depth table yet
  EXPECT_EQ(drawCounterDepthShading(&t.workspace, view.get(), plot.get(), identityTransform(), 0, nullptr), 0);
  // Channels 3 and 7 at depths 0.2 and 0.6; channel 5 is milled by no item.
  setNumber("CNTP.CHWST1", 5);
  setNumber("CNTP.CDEP1", 0.4f);
  setNumber("CNTP.CHWST2", 3);
  setNumber("CNTP.CDEP2", 0.2f);
  setNumber("CNTP.CHWST3", 7);
  setNumber("CNTP.CDEP3", 0.6f);
  setNumber("CHGT", 2);
  // Spread 0.8: depth 0.2 shades 0.3125, 0.6 shades 0.6875, each times 0.6;
  // without plotting styles the base colour is black and shades lighten it.
  EXPECT_EQ(drawCounterDepthShading(&t.workspace, view.get(), plot.get(), identityTransform(), 0, nullptr), 2);
  const int deep = brushes(0x959595);     // code 7: 255 - 255 x 0.4125
  const int shallow = brushes(0xCFCFCF);  // code 3: 255 - 255 x 0.1875
  EXPECT_GE(deep, 1);
  EXPECT_GE(shallow, 1);
  EXPECT_EQ(deep + shallow, 3);  // the first loop is filled twice
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace view_markers_test
}  // namespace
}  // namespace engine
