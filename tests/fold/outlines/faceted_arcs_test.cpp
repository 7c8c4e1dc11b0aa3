// Runs of short straight pieces refitted as the arcs they approximate, in
// item lists and in section trees. The expected arcs are the circles the
// pieces were sampled from.
#include "fold/outlines/faceted_arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace faceted_arcs_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

// Samples circles into chains of straight chords and checks what the refit turns them back into.
// The list tests pass a chain to refitFacetedArcs and compare the number of runs replaced, the
// items left and the geometry of the resulting items with the sampled circle. The section tests
// hang the same kind of pieces in a section tree, run refitSectionArcs from the root and count the
// entries that remain in each section. In the geometry read here, a negative radius stands for a
// straight line.
constexpr float kPi = 3.14159265f;

// Straight pieces between the points, of the line type, appended to *list.
void appendPolyline(const std::vector<Point2D>& points, int16_t lineType, Item** list) {
  // The slot is the address of the pointer to fill, so an empty list needs no special case and
  // repeated calls extend the same chain.
  Item** slot = list;
  while (*slot) slot = &(*slot)->next;
  // Starts at 1 because each piece needs a point before it: n points give n - 1 pieces, and none
  // or one give nothing.
  for (size_t i = 1; i < points.size(); ++i) {
    *slot = engine::makeLine(points[i - 1], points[i]);
    (*slot)->typeCode = lineType;
    slot = &(*slot)->next;
  }
}

// count + 1 points on the circle from angle a0 by step.
std::vector<Point2D> onCircle(Point2D centre, float radius, float a0, float step, int count) {
  std::vector<Point2D> points;
  // The bound is inclusive, as 24 pieces need 25 points: steps of pi/48 then end exactly at pi/2.
  for (int k = 0; k <= count; ++k)
    points.push_back({centre.x + radius * std::cos(a0 + step * float(k)), centre.y + radius * std::sin(a0 + step * float(k))});
  return points;
}

// The pointers are borrowed from the list and must not be used once it is freed. The cast is
// unchecked, so the list may hold line items only.
std::vector<const LineItem*> itemsOf(const Item* list) {
  std::vector<const LineItem*> out;
  for (; list; list = list->next) out.push_back(static_cast<const LineItem*>(list));
  return out;
}

TEST(FacetedArcs, RunsThatFollowAnArcBecomeThatArc) {
  struct Case {
    const char* what;
    std::vector<Point2D> points;
    int16_t lineType;
    int replaced;
    size_t items;
    float radius;  // of the first item (-1 straight)
    float sweep;
  };
  // Pieces turning 20 degrees each: within the cut limit, past the others'.
  const std::vector<Point2D> coarse = onCircle({0, 0}, 0.5f, 0.0f, 20.0f * kPi / 180.0f, 4);
  std::vector<Point2D> uneven;
  // Gives x = 0, 0.5, 0.8, 1.3, 1.6 and so on: collinear pieces alternately 0.5 and 0.3 long, so
  // only their lengths can keep them from merging.
  for (int k = 0; k <= 6; ++k) uneven.push_back({k * 0.4f + (k % 2) * 0.1f, 0.0f});
  std::vector<Point2D> zigzag;
  // Each piece rises or falls 0.05 over 0.5, so successive turns of about 11 degrees go to
  // opposite sides. That is less than the 20 degrees accepted for a cut, so the size of the turn
  // is not what rules it out.
  for (int k = 0; k <= 6; ++k) zigzag.push_back({k * 0.5f, (k % 2) * 0.05f});
  // A chord's middle lies r(1 - cos(step/2)) off its circle. For radius 5, steps of pi/48 give
  // 0.0027 and steps of pi/24 give 0.0107, either side of the 0.01 passed below. The pieces at
  // radius 20 stay within it at 0.009, but are 1.2 long against the 1.0 passed.
  const Case cases[] = {
      {"a quarter circle in 24 pieces", onCircle({1, 1}, 5.0f, 0.0f, kPi / 48.0f, 24), 2, 1, 1, 5.0f, kPi / 2.0f},
      {"pieces whose middles lie 0.011 off", onCircle({1, 1}, 5.0f, 0.0f, kPi / 24.0f, 12), 2, 0, 12, -1.0f, 0.0f},
      {"a whole circle in 40 pieces", onCircle({0, 0}, 2.0f, 0.0f, kPi / 20.0f, 40), 1, 1, 1, 2.0f, 2.0f * kPi},
      {"a straight run", {{0, 0}, {0.5f, 0}, {1.0f, 0}, {1.5f, 0}}, 2, 1, 1, -1.0f, 0.0f},
      {"coarse turns of a cut", coarse, 1, 1, 1, 0.5f, 80.0f * kPi / 180.0f},
      {"coarse turns of a crease", coarse, 2, 0, 4, -1.0f, 0.0f},
      {"pieces too long", onCircle({0, 0}, 20.0f, 0.0f, 0.06f, 5), 2, 0, 5, -1.0f, 0.0f},
      {"pieces of uneven lengths", uneven, 2, 0, 6, -1.0f, 0.0f},
      {"a zigzag off any arc", zigzag, 1, 0, 6, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Item* list = nullptr;
    appendPolyline(c.points, c.lineType, &list);
    EXPECT_EQ(refitFacetedArcs(&list, 0.01f, 1.0f), c.replaced) << c.what;
    const auto items = itemsOf(list);
    EXPECT_EQ(items.size(), c.items) << c.what;
    // EXPECT_EQ does not stop the test, so a wrong count has to skip the checks below: items[0]
    // would not exist for an empty list. The list is freed here because continue bypasses the free
    // at the loop's end.
    if (items.size() != c.items) {
      engine::freeItemList(&list);
      continue;
    }
    const auto& g = items[0]->geometry;
    EXPECT_EQ(items[0]->typeCode, c.lineType) << c.what;
    if (c.replaced == 0) {
      EXPECT_LT(g.radius, 0.0f) << c.what;
    } else if (c.radius < 0.0f) {
      EXPECT_LT(g.radius, 0.0f) << c.what;
      EXPECT_NEAR(g.end.x, c.points.back().x, engine::kPointTolerance) << c.what;
    } else {
      EXPECT_NEAR(g.radius, c.radius, engine::kPointTolerance) << c.what;
      // Only the size of the sweep is compared, not its sense. For the whole circle, start and end
      // coincide, so the sweep is what shows that the full turn was kept.
      EXPECT_NEAR(std::fabs(g.sweep), c.sweep, testkit::kChainedTolerance) << c.what;
      EXPECT_NEAR(g.start.x, c.points.front().x, engine::kPointTolerance) << c.what;
      EXPECT_NEAR(g.start.y, c.points.front().y, engine::kPointTolerance) << c.what;
    }
    engine::freeItemList(&list);
  }
}

TEST(FacetedArcs, EachLineTypeMakesItsOwnArcAndOtherItemsStay) {
  Item* list = nullptr;
  const auto points = onCircle({0, 0}, 5.0f, 0.0f, kPi / 48.0f, 24);
  // The first slice holds points 0 to 12 and the second 12 to 24, so both runs have 12 pieces and
  // share point 12. They lie on one circle, which leaves the line type as the only thing that
  // separates them.
  appendPolyline({points.begin(), points.begin() + 13}, 2, &list);
  appendPolyline({points.begin() + 12, points.end()}, 3, &list);
  appendPolyline({{9, 9}, {12, 9}}, 2, &list);  // one long line
  EXPECT_EQ(refitFacetedArcs(&list, 0.01f, 1.0f), 2);
  const auto items = itemsOf(list);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->typeCode, 2);
  EXPECT_EQ(items[1]->typeCode, 3);
  EXPECT_NEAR(items[0]->geometry.radius, 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(items[1]->geometry.radius, 5.0f, engine::kPointTolerance);
  // The arcs must still meet at the shared point, 45 degrees round the circle, or the refit would
  // open a gap in the outline.
  EXPECT_NEAR(items[0]->geometry.end.x, items[1]->geometry.start.x, engine::kPointTolerance);
  EXPECT_LT(items[2]->geometry.radius, 0.0f);
  engine::freeItemList(&list);
}

class SectionArcs : public testing::SceneFixture {};

TEST_F(SectionArcs, SectionsOfLinesOnlyAreRefittedDownTheTree) {
  ws()->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* outer = engine::defineSection(engine::newNamedSectionNode(""), "A", 100, ws()->root);
  engine::ItemTreeNode* inner = engine::defineSection(engine::newNamedSectionNode(""), "B", 100, outer);
  engine::ItemTreeNode* mixed = engine::defineSection(engine::newNamedSectionNode(""), "C", 200, outer);
  const auto points = onCircle({0, 0}, 5.0f, 0.0f, kPi / 48.0f, 24);
  for (engine::ItemTreeNode* section : {inner, mixed}) {
    Item* list = nullptr;
    appendPolyline(points, 2, &list);
    int16_t number = 100;
    while (list) {
      Item* item = list;
      // The list moves on before the link is cleared; the other way round, the remaining pieces
      // would be lost. Each item goes into the section singly, under its own number from 100 to
      // 123.
      list = list->next;
      item->next = nullptr;
      item->number = number++;
      engine::insertItemInSection(ws(), item, section, nullptr);
    }
  }
  engine::defineSection(engine::newNamedSectionNode(""), "D", 900, mixed);  // makes C not lines only

  EXPECT_EQ(refitSectionArcs(ws(), ws()->root), 1);
  EXPECT_EQ(engine::countEntriesBetween(inner, 0, 30000), 1);
  // The 24 untouched pieces plus the entry for section D.
  EXPECT_EQ(engine::countEntriesBetween(mixed, 0, 30000), 25);
  Item* items = nullptr;
  engine::collectItemNodes(inner, &items);
  ASSERT_NE(items, nullptr);
  EXPECT_NEAR(static_cast<LineItem*>(items)->geometry.radius, 5.0f, engine::kPointTolerance);
  // A second pass finds a single arc in B and still skips C, so the refit is stable when repeated.
  EXPECT_EQ(refitSectionArcs(ws(), ws()->root), 0) << "nothing left to refit";
}

TEST_F(SectionArcs, ASectionOfMoreThan29800LinesIsLeftAsItIs) {
  ws()->root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), "A", 100, ws()->root);
  // Collinear pieces that would become one line in a smaller section.
  constexpr int kPieces = 29801;
  // One piece more than the limit of 29800. The numbers run from 1 to 29801, which still fits
  // int16_t, and the count below therefore covers the range up to 32767.
  for (int k = 0; k < kPieces; ++k) {
    Item* item = engine::makeLine({0.01f * float(k), 0.0f}, {0.01f * float(k + 1), 0.0f});
    item->typeCode = 2;
    item->number = int16_t(1 + k);
    engine::insertItemInSection(ws(), item, section, nullptr);
  }
  EXPECT_EQ(refitSectionArcs(ws(), ws()->root), 0);
  EXPECT_EQ(engine::countEntriesBetween(section, 0, 32767), kPieces);
}

}  // namespace faceted_arcs_test
}  // namespace
}  // namespace fold
