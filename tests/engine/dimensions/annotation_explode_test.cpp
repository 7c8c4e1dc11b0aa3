/*
 * Checks that arrows, texts and dimensions are broken down into a linked list of simple items, and
 * what happens to items that are left whole. explodeItem does the plain explosion,
 * explodeItemForPlot can also wrap the pieces in stroke, fill or text groups, and makeArrowHead is
 * called directly for head shapes. A result of 0 means the item was exploded; otherwise the item's
 * kind comes back. Exploded items are taken over by the call, so the tests free the output list
 * and not the input. The plot target and the installed dimension exploder are shared state, which
 * a test must reset after use.
 */
#include "engine/dimensions/annotation_explode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/plot/plot_globals.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace annotation_explode_test {

// Owns the output list and frees it on leaving the scope, including when an ASSERT ends the test
// early. An item moved into the list must not be freed separately.
struct Exploded {
  Item* list = nullptr;
  ~Exploded() { freeItemList(&list); }
};

// The end point is the tip. The arrow is passed to the explosion, which takes it over, so callers
// here keep no pointer unless they check that the same item comes back.
ArrowItem* makeArrow(Point2D start, Point2D tip, float headSize, int16_t style, float width = 0.0f) {
  auto* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = 3;
  arrow->start = start;
  arrow->end = tip;
  arrow->size = headSize;
  arrow->head = style;
  arrow->width = width;
  return arrow;
}

std::vector<Item*> elements(Item* list) {
  std::vector<Item*> out;
  for (Item* i = list; i; i = i->next) out.push_back(i);
  return out;
}

TEST(ExplodeArrow, ShortShaftGetsNoHead) {
  Exploded e;
  // The shaft is 0.15 long against a head size of 5. The head is dropped and the shaft keeps its
  // full length in the plain pen.
  EXPECT_EQ(explodeItem(nullptr, nullptr, false, makeArrow({0, 0}, {0.15f, 0}, 5.0f, 3), &e.list), 0);
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->pen, kPlainPen);
  EXPECT_NEAR(asLine(items[0])->geometry.end.x, 0.15f, 1e-6);
}

TEST(ExplodeArrow, ClosedTriangleOutlineAndShaftEndingOnItsBase) {
  Exploded e;
  explodeItem(nullptr, nullptr, false, makeArrow({0, 0}, {10, 0}, 2.0f, 3), &e.list);
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 4u);  // shaft, first side, second side, base
  for (size_t i = 1; i < 4; ++i) {
    const LineItem* side = asLine(items[i]);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->pen, kOutlineHeadPen);
    EXPECT_LT(side->geometry.radius, 0.0f) << "straight sides";
  }
  // Head length 2: the base runs across x = 10 - 1.1 * 2, half-width 0.24 * 2.
  const SegmentGeom& base = asLine(items[3])->geometry;
  EXPECT_NEAR(base.start.x, 7.8f, testkit::kComputedTolerance);
  // The base is twice the half-width long: 2 * 0.24 * 2 = 0.96.
  EXPECT_NEAR(std::fabs(base.start.y - base.end.y), 0.96f, testkit::kComputedTolerance);
  EXPECT_NEAR(asLine(items[1])->geometry.end.x, 10.0f,
              testkit::kRoundingTolerance);  // first side ends at the tip
  EXPECT_NEAR(asLine(items[2])->geometry.start.x, 10.0f, testkit::kRoundingTolerance);
  const SegmentGeom& shaft = asLine(items[0])->geometry;
  EXPECT_NEAR(shaft.end.x, 7.8f, testkit::kComputedTolerance);
  // The shaft was cut back from 10 to 7.8, so its stored length has to be updated along with its
  // end point.
  EXPECT_NEAR(shaft.length, 7.8f, testkit::kComputedTolerance);
}

TEST(ExplodeArrow, FilledHeadForPlotInStrokeGroups) {
  Exploded e;
  explodeItemForPlot(nullptr, nullptr, makeArrow({0, 0}, {10, 0}, 2.0f, 9, 0.3f), kExplodeStrokeGroups, 5,
                     &e.list);
  const auto items = elements(e.list);
  // The order is stroke group, shaft, end, then fill group, two sides and base, end. Each group
  // section needs its own End item, so the shaft is closed off before the fill begins. The shaft
  // ends at 2 + 6.24 = 8.24, inside the head and not on its base.
  ASSERT_EQ(items.size(), 8u);
  const SectionItem* stroke = asSection(items[0]);
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->fillMode, kFillStrokedLines);
  EXPECT_FLOAT_EQ(stroke->strokeWidth, 0.3f);
  // The class code 5 passed to the call gives 1000 + 5, by the same rule as strokeGroupClass.
  EXPECT_EQ(stroke->typeCode, 1005);
  // The shaft reaches into the filled head: 0.2 * tip + 0.8 * the base crossing.
  EXPECT_NEAR(asLine(items[1])->geometry.end.x, 0.2f * 10.0f + 0.8f * 7.8f, testkit::kComputedTolerance);
  EXPECT_EQ(items[2]->kind, ItemKind::End);
  const SectionItem* fill = asSection(items[3]);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->fillMode, kFillFilled);
  for (size_t i = 4; i < 7; ++i) EXPECT_EQ(items[i]->pen, kFilledHeadPen) << i;
  EXPECT_EQ(items[7]->kind, ItemKind::End);
}

TEST(ExplodeArrow, CurvedSidesOfAWideHeadStayOnTheirCircles) {
  Exploded e;
  // The tip is at the origin and the head points along +x, so the base falls on the negative side.
  makeArrowHead({0, 0}, {1, 0}, 2.0f, 6, false, false, 0.0f, 3, &e.list);
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 3u);  // sides and base
  for (size_t i = 0; i < 2; ++i) {
    const SegmentGeom& g = asLine(items[i])->geometry;
    ASSERT_GT(g.radius, 0.0f);
    // Both ends must lie on the circle given by the stored centre and radius; otherwise the arc's
    // data would contradict its own end points.
    EXPECT_NEAR(std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y), g.radius,
                testkit::kChainedTolerance);
    EXPECT_NEAR(std::hypot(g.end.x - g.centre.x, g.end.y - g.centre.y), g.radius, testkit::kChainedTolerance);
    // A negative sweep is clockwise, and both sides turn that way: one runs to the tip and the
    // other away from it.
    EXPECT_LT(g.sweep, 0.0f);
  }
  // The sides meet at the tip and end at the base, 1.1 head lengths back.
  EXPECT_NEAR(asLine(items[0])->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(asLine(items[1])->geometry.start.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(asLine(items[2])->geometry.start.x, -2.2f, testkit::kComputedTolerance);
}

TEST(ExplodeArrow, FilledCurvedHeadHasABluntTip) {
  Exploded e;
  makeArrowHead({0, 0}, {1, 0}, 2.0f, 8, true, false, 0.0f, 3, &e.list);
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 4u);  // first side, blunt tip, second side, base
  const SegmentGeom& tip = asLine(items[1])->geometry;
  EXPECT_LT(tip.radius, 0.0f);
  // Half-width 0.25 * 0.08 * size across the tip.
  EXPECT_NEAR(tip.start.y, -0.04f, testkit::kRoundingTolerance);
  // For size 2 the half-width is 0.25 * 0.08 * 2 = 0.04, so the tip is a short straight line from
  // -0.04 to 0.04.
  EXPECT_NEAR(tip.end.y, 0.04f, testkit::kRoundingTolerance);
  for (Item* piece : items) EXPECT_EQ(piece->pen, kFilledHeadPen);
  Exploded outline;
  // The same style and size with the fill flag off: the sides meet in a point and the list is one
  // item shorter.
  makeArrowHead({0, 0}, {1, 0}, 2.0f, 8, false, false, 0.0f, 3, &outline.list);
  EXPECT_EQ(elements(outline.list).size(), 3u) << "not filled: no blunt tip";
}

TEST(ExplodeArrow, PlotterDrawsUnfilledSidesOneWay) {
  plotGlobals().plotTargetKind = 1;
  Exploded e;
  makeArrowHead({0, 0}, {1, 0}, 2.0f, 3, false, false, 0.0f, 3, &e.list);
  // Reset before the first ASSERT, since an early return would otherwise leave the plotter setting
  // in force for later tests.
  plotGlobals().plotTargetKind = 0;
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 3u);
  // Both sides now run toward the tip.
  EXPECT_NEAR(asLine(items[0])->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
  // Without the plotter setting the second side starts at the tip, so that the outline runs on in
  // one stroke.
  EXPECT_NEAR(asLine(items[1])->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
}

TEST(ExplodeGroups, GroupClassFromTheClassCode) {
  // The usual result is 1000 plus the last three digits: 2345 gives 1345 and 7 gives 1007. The
  // code 991 and a negative code, which 0x8005 becomes in 16 bits, both give plain 1000.
  EXPECT_EQ(strokeGroupClass(991), 1000);
  EXPECT_EQ(strokeGroupClass(int16_t(0x8005)), 1000);
  EXPECT_EQ(strokeGroupClass(2345), 1345);
  EXPECT_EQ(strokeGroupClass(7), 1007);
}

// A dimension explosion that yields a line, two text lines and a line.
void fakeDimensionPieces(EngineContext*, EngineView*, DimensionItem*, int32_t headMode, float, Item** out) {
  // Kinds 1, 3, 3, 1 put the two texts between two lines. The head mode is stored in the number
  // field so that the test can read which mode the caller asked for.
  for (int i = 0; i < 4; ++i) {
    Item* piece = nullptr;
    newItem(&piece, i == 0 || i == 3 ? 1 : 3);
    piece->number = int16_t(headMode);
    appendItem(out, piece);
  }
}

TEST(ExplodeGroups, TextGroupStandsWhereTheTextLinesStand) {
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = &fakeDimensionPieces; });
  Exploded e;
  Item* dim = nullptr;
  newItem(&dim, 5);
  EXPECT_EQ(explodeItemForPlot(nullptr, nullptr, dim, kExplodeTextGroups, 0, &e.list), 0);
  testkit::editServices([](EngineServices& s) { s.dimensionExploder = nullptr; });
  const auto items = elements(e.list);
  // Four pieces plus the start and end of one text group. Neighbouring texts share a group, and
  // the lines on either side stay outside it.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0]->kind, ItemKind::Line);
  EXPECT_EQ(items[0]->number, 1) << "filled heads for plotting";
  const SectionItem* group = asSection(items[1]);
  ASSERT_NE(group, nullptr);
  // Comparing ten characters includes the zero after the nine letters, so the name must also be
  // terminated.
  EXPECT_EQ(std::string(group->name.data(), 10), std::string("TEXTGROUP\0", 10));
  EXPECT_EQ(items[2]->kind, ItemKind::Text);
  EXPECT_EQ(items[3]->kind, ItemKind::Text);
  EXPECT_EQ(items[4]->kind, ItemKind::End);
  EXPECT_EQ(items[4]->number, kTextGroupEndNumber);
  EXPECT_EQ(items[5]->kind, ItemKind::Line);
}

TEST(ExplodeDispatch, PassThroughAndLeftWithCaller) {
  {
    Exploded e;
    auto* image = newItemOf<ImageItem>();
    EXPECT_EQ(explodeItem(nullptr, nullptr, false, image, &e.list), int32_t(ItemKind::Image));
    // An image is not moved to the output list. It stays with the caller, which is why it is freed
    // here.
    EXPECT_EQ(e.list, nullptr);
    Item* owned = image;
    freeItem(&owned);
  }
  {
    Exploded e;
    Item* con = nullptr;
    newItem(&con, 9);
    Item* other = nullptr;
    newItem(&other, 9);
    // The item is given a neighbour to show that just the one item moves: its link is cleared, and
    // the neighbour remains for the test to free.
    con->next = other;
    EXPECT_EQ(explodeItem(nullptr, nullptr, false, con, &e.list), int32_t(ItemKind::Con));
    EXPECT_EQ(e.list, con);
    EXPECT_EQ(con->next, nullptr);
    freeItem(&other);
  }
  {
    Exploded e;
    ArrowItem* arrow = makeArrow({0, 0}, {10, 0}, 2.0f, 3);
    // With the third argument true an arrow is kept whole: the same object goes into the list and
    // its kind is returned.
    EXPECT_EQ(explodeItem(nullptr, nullptr, true, arrow, &e.list), int32_t(ItemKind::Arrow));
    EXPECT_EQ(e.list, arrow);
  }
  {
    // Without a dimension explosion installed the dimension is not exploded.
    Exploded e;
    Item* dim = nullptr;
    newItem(&dim, 6);
    EXPECT_EQ(explodeItem(nullptr, nullptr, false, dim, &e.list), int32_t(ItemKind::Angle));
    EXPECT_EQ(e.list, dim);
  }
}

TEST(ExplodeDispatch, TextBecomesItsPiecesAndTextGroupsInModeTwo) {
  auto* text = newItemOf<TextItem>();
  text->placement.size = 1.0f;
  text->placement.height = 3.2f;
  text->justification = 6;
  text->widthScale = 1.0f;
  // The {NL} mark breaks the string into two lines. Each becomes a text item of its own, and one
  // group encloses both.
  packStdString("A{NL}B", &text->text);
  Exploded e;
  EXPECT_EQ(explodeItemForPlot(nullptr, nullptr, text, kExplodeTextGroups, 0, &e.list), 0);
  const auto items = elements(e.list);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->kind, ItemKind::Section);
  EXPECT_EQ(items[1]->kind, ItemKind::Text);
  EXPECT_EQ(items[2]->kind, ItemKind::Text);
  EXPECT_EQ(items[3]->number, kTextGroupEndNumber);
}

}  // namespace annotation_explode_test
}  // namespace
}  // namespace engine
