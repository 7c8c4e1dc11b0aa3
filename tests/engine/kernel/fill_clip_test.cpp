// Clipping fill outlines to a window and closing them along its border.
#include "engine/kernel/fill_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace fill_clip_test {

using namespace engine;

const BoundingBox kWindow{0, 5, 0, 5};  // xmin, xmax, ymin, ymax

// A closed polygon of straight lines through the points.
ItemListPtr polygon(std::vector<Point2D> points) {
  return ItemListPtr(testkit::polygon(points, testkit::kMadeLineType));
}

// The start points of a loop's items, "x,y x,y ...", and a '*' after each
// border segment.
std::string describe(const Item* loop) {
  // Items that are not lines are skipped, and the coordinates go through %g, so whole numbers
  // print without decimals and the tests can compare loops as exact strings. Both the order of the
  // items and the item a loop starts with are therefore part of what is checked.
  std::string text;
  char buffer[48];
  for (const Item* item = loop; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    std::snprintf(buffer, sizeof buffer, "%s%g,%g%s", text.empty() ? "" : " ", line->geometry.start.x,
                  line->geometry.start.y, line->typeCode == kBorderLineType ? "*" : "");
    text += buffer;
  }
  return text;
}

// Each outline side is clipped by itself and its remains are appended in outline order, so a side
// outside the window leaves a gap. closeAlongBorder then joins the pieces and bridges the gaps
// along the window's edges. The source polygon is only read and stays owned by area.
std::vector<std::string> clipAndClose(std::vector<Point2D> outline) {
  ItemListPtr area = polygon(std::move(outline));
  Item* collected = nullptr;
  for (const Item* item = area.get(); item; item = item->next) clipItemToBox(*item, kWindow, &collected);
  std::vector<std::string> loops;
  for (const ItemListPtr& loop : closeAlongBorder(collected, kWindow, BorderClosing{})) loops.push_back(describe(loop.get()));
  return loops;
}

TEST(FillClip, PerimeterPositionsRunCounterClockwiseFromTheLowerLeftCorner) {
  struct Row {
    const char* what;
    Point2D p;
    int edge;
    float position;
  };
  // Positions add up along edges of length 5, so the edges begin at 0, 5, 10 and 15. The top and
  // left edges run backwards: (4, 5) gives 10 + (5 - 4) = 11 and (0, 4) gives 15 + (5 - 4) = 16. A
  // point on no edge gives edge 0 and position -1.
  const Row rows[] = {
      {"bottom", {2, 0}, 1, 2},
      {"right", {5, 1}, 2, 6},
      {"top", {4, 5}, 3, 11},
      {"left", {0, 4}, 4, 16},
      {"0.007 below the bottom: on it by the second tolerance", {3, -0.007f}, 1, 3},
      {"inside", {2, 2}, 0, -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(borderEdgeOf(row.p, kWindow), row.edge) << row.what;
    EXPECT_NEAR(perimeterPosition(row.p.x, row.p.y, kWindow), row.position, testkit::kComputedTolerance)
        << row.what;
  }
}

TEST(FillClip, CutOutlinesAreClosedAlongTheBorder) {
  struct Row {
    const char* what;
    std::vector<Point2D> outline;
    std::vector<std::string> loops;
  };
  // In the corner row the sides leave (1,0) to (1,1) and (1,1) to (0,1). The closing runs
  // counterclockwise from position 19 at (0,1) through the corner (0,0) to position 1. In the last
  // row the six border segments are a bridge to the corner, the window's four sides and the same
  // bridge back, which makes one loop of window and hole.
  const Row rows[] = {
      {"wholly inside: unchanged", {{1, 1}, {2, 1}, {2, 2}}, {"1,1 2,1 2,2"}},
      {"cut by one edge: one segment along it", {{2, -1}, {3, -1}, {3, 2}, {2, 2}}, {"3,0 3,2 2,2 2,0*"}},
      {"cut across a corner: the corner", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {"1,0 1,1 0,1* 0,0*"}},
      {"starting inside: the pieces join first", {{3, 1}, {3, 2}, {2, 2}, {2, -1}, {3, -1}}, {"3,0 3,1 3,2 2,2 2,0*"}},
      {"a clockwise loop inside: the window with a hole",
       {{1, 1}, {1, 2}, {2, 2}, {2, 1}},
       {"1,1 1,2 2,2 2,1 1,1* 0,0* 5,0* 5,5* 0,5* 0,0*"}},
  };
  for (const Row& row : rows) EXPECT_EQ(clipAndClose(row.outline), row.loops) << row.what;
}

TEST(FillClip, AnArcIsClippedWhereItCrossesTheWindow) {
  // A half circle of radius 2 about (0, 2) from (0, 0) through (2, 2) to
  // (0, 4): wholly inside the window's right of x = 0.
  LineItem* arc = makeLine({0, 0}, {0, 4});
  // makeLine fills in a straight line, so the arc's fields are set by hand and must agree with
  // each other: the length is radius times sweep, here 2 times pi, and the positive sweep runs
  // counterclockwise from start to end.
  arc->geometry.radius = 2;
  arc->geometry.centre = {0, 2};
  arc->geometry.sweep = 3.14159265f;
  arc->geometry.length = 2 * 3.14159265f;
  ItemListPtr owned(arc);
  Item* pieces = nullptr;
  clipItemToBox(*arc, BoundingBox{0, 5, 1, 5}, &pieces);  // the window cuts off y < 1
  ItemListPtr ownedPieces(pieces);
  ASSERT_NE(asLine(pieces), nullptr);
  EXPECT_EQ(pieces->next, nullptr);
  EXPECT_NEAR(asLine(pieces)->geometry.start.y, 1.0f, testkit::kChainedTolerance);
  // At y = 1 the arc is 1 below its centre, so x is the root of 2 * 2 - 1 * 1, about 1.732. The
  // part before that point is cut off and the end at (0, 4) stays.
  EXPECT_NEAR(asLine(pieces)->geometry.start.x, 1.7320508f, testkit::kChainedTolerance);
  EXPECT_NEAR(asLine(pieces)->geometry.end.y, 4.0f, testkit::kChainedTolerance);
}

TEST(FillClip, AreaToBoxGivesPiecesTheWindowOrNothing) {
  // No side of this square touches the window, so clipping the sides yields no pieces, just as for
  // the outline wholly outside further down. The two cases differ in whether the window lies
  // within the fill, and they must give opposite results.
  ItemListPtr big = polygon({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
  // The window wholly inside the fill: the box's outline, no piece header.
  ItemListPtr inside = clipAreaToBox(identityTransform(), kWindow, big.get());
  ASSERT_NE(inside, nullptr);
  const SectionItem* header = asSection(inside.get());
  ASSERT_NE(header, nullptr);
  // Names are compared over ten characters, padded with spaces.
  EXPECT_EQ(std::string(header->name.data(), 10), "TEST      ");
  EXPECT_EQ(header->typeCode, kFillAreaClass);
  EXPECT_EQ(header->lineType, 1000);
  EXPECT_EQ(countItems(inside.get()), 6);  // header, four lines, END
  EXPECT_EQ(inside->next->typeCode, 14);

  // Wholly outside: nothing.
  ItemListPtr away = polygon({{20, 20}, {30, 20}, {30, 30}});
  EXPECT_EQ(clipAreaToBox(identityTransform(), kWindow, away.get()), nullptr);

  // Two outlines cut by the window: pieces "P1" and "P2", numbered anew.
  Item* outlines = polygon({{1, -1}, {2, -1}, {2, 1}, {1, 1}}).release();
  appendItemChain(polygon({{3, 4}, {4, 4}, {4, 6}, {3, 6}}).release(), &outlines);
  // Both polygons were released into one chain, so this single owner frees them together.
  ItemListPtr two(outlines);
  ItemListPtr pieces = clipAreaToBox(identityTransform(), kWindow, two.get());
  std::vector<std::string> names;
  for (const Item* item = pieces.get(); item; item = item->next) {
    if (const SectionItem* section = asSection(item)) {
      names.push_back(std::string(section->name.data(), 10));
      // The first section is the header of the whole area, so the piece class is expected from the
      // second section on.
      if (names.size() > 1) {
        EXPECT_EQ(section->typeCode, kFillPieceClass);
      }
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"TEST      ", "P1        ", "P2        "}));
}

TEST(FillClip, KeepFillPiecesDropsWhatIsNotAFill) {
  Item* list = nullptr;
  SectionItem* plain = newNamedSectionItem("PLAIN", 100);
  plain->typeCode = 3;
  appendItem(&list, plain);
  appendItem(&list, makeLine({0, 0}, {1, 0}));
  appendItem(&list, newItemOf<Item>(ItemKind::End));
  SectionItem* fill = newNamedSectionItem("FILL", 200);
  fill->typeCode = 25;
  appendItem(&list, fill);
  appendItem(&list, newFillPiece(1, 1003));
  appendItem(&list, makeLine({0, 0}, {1, 1}));
  appendItem(&list, newItemOf<Item>(ItemKind::End));
  appendItem(&list, newItemOf<Item>(ItemKind::End));
  // The list holds a plain section with a line and its END, then a fill section with one piece
  // inside it. The first three items go, which leaves the fill header, the piece header, its line
  // and two ENDs, five in all.
  keepFillPieces(1005, &list);
  // The list is given its owner after the call because the head changes: PLAIN was first and FILL
  // takes its place.
  ItemListPtr owned(list);
  ASSERT_EQ(countItems(list), 5);
  EXPECT_EQ(asSection(list), fill);
  EXPECT_EQ(fill->typeCode, kFillAreaClass);
  EXPECT_EQ(fill->lineType, 1005);
  EXPECT_EQ(std::string(asSection(list->next)->name.data(), 10), "P1        ");
}

}  // namespace fill_clip_test
}  // namespace
