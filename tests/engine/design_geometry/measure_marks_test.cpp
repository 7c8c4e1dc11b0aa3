// Measurements shown as plain lines, arrow heads and a value text.
#include "engine/design_geometry/measure_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace measure_marks_test {

// Checks what the measure marks append to an item list: arrows at the ends of a segment, a
// measured box with its value text, and moved copies of listed items. Each test lets the call
// under test append to a raw list pointer and hands the finished list to an ItemListPtr, which
// frees it. For checks by index the list is copied into a vector of pointers, so the order of
// appending is checked along with the geometry. The vector owns nothing and is valid only while
// the list lives.
std::vector<const Item*> itemsOf(const Item* list) {
  std::vector<const Item*> out;
  for (; list; list = list->next) out.push_back(list);
  return out;
}

TEST(MeasureMarks, EndArrows) {
  ItemListPtr plain;
  Item* list = nullptr;
  // With a mark of 0 the segment comes back as a single line; with a mark of 1, below, two arrows
  // take its place.
  appendEndArrows(MarkedSegment{0, straightSegment({0, 0}, {10, 0})}, 1, &list);
  plain.reset(list);
  ASSERT_EQ(countItems(list), 1);
  testkit::expectNear(asLine(list)->geometry.end, {10, 0}, testkit::kComputedTolerance);

  list = nullptr;
  appendEndArrows(MarkedSegment{1, straightSegment({0, 0}, {10, 0})}, 1, &list);
  ItemListPtr arrows(list);
  const auto items = itemsOf(list);
  // Three lines for each of the two ends, those of the start first.
  ASSERT_EQ(items.size(), 6u);
  // Each end: a line running out by f = 3.1 and a head 1.86 long and 1.116
  // wide whose tip is the end; the segment itself is not drawn.
  const struct {
    // Each head starts 1.86 behind its tip and 1.116 / 2 = 0.558 to either side, so at the far end
    // x is 10 + 1.86 = 11.86. The sides come in the opposite order there because that arrow points
    // the other way.
    Point2D start;
    Point2D end;
  } want[] = {{{-3.1f, 0}, {0, 0}},  {{-1.86f, -0.558f}, {0, 0}}, {{-1.86f, 0.558f}, {0, 0}},
              {{13.1f, 0}, {10, 0}}, {{11.86f, 0.558f}, {10, 0}},  {{11.86f, -0.558f}, {10, 0}}};
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    testkit::expectNear(asLine(items[i])->geometry.start, want[i].start, testkit::kComputedTolerance);
    testkit::expectNear(asLine(items[i])->geometry.end, want[i].end, testkit::kComputedTolerance);
  }
}

TEST(MeasureMarks, MeasuredBoxesInDesignUnitsAndInches) {
  // The value in the engine's formats: "D" with two decimals drops trailing
  // zeros; inches in "F" show a 64th when the value is one (within 0.0005),
  // else three decimals.
  const struct {
    // Width 100 over a factor of 25.4 is 3.93701, which is 0.00049 from 3 15/16 and so shown as a
    // fraction; 101 gives 3.97638, too far from the nearest 64th. The vertical case measures the
    // height, 20, and has its value at y 8 rather than half way.
    float unitFactor;
    bool vertical;
    float width;
    const char* text;
    Point2D at;
    Point2D from;
    Point2D to;
  } cases[] = {
      {1.0f, false, 100, "100", {50, 10}, {0, 10}, {100, 10}},
      {1.0f, false, 33.3333f, "33.33", {16.66665f, 10}, {0, 10}, {33.3333f, 10}},
      {25.4f, false, 100, "3+15/16", {50, 10}, {0, 10}, {100, 10}},
      {25.4f, false, 101, "3.976", {50.5f, 10}, {0, 10}, {101, 10}},
      {1.0f, true, 100, "20", {60, 8}, {60, 0}, {60, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TreeWorkspace ws;
    ws.workspace.unitFactor = c.unitFactor;
    Item* list = nullptr;
    appendMeasureAnnotation(&ws.workspace, BoundingBox{0, c.width, 0, 20}, 1, c.vertical, &list);
    ItemListPtr owned(list);
    const auto items = itemsOf(list);
    // Two pieces of line with the value between them, two strokes for each head, and the text
    // last.
    ASSERT_EQ(items.size(), 7u);
    const TextItem* text = asText(items[6]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(stringToStd(text->text), c.text);
    EXPECT_EQ(text->justification, 4);
    EXPECT_FLOAT_EQ(text->placement.size, 0.7f * 3.1f);
    testkit::expectNear(text->placement.position, c.at, testkit::kComputedTolerance);
    // Half the room the text takes along the measured direction. The line is broken by this much
    // on either side of the text, so a horizontal measure of 100 has pieces from 0 to 50 - g and
    // from 50 + g to 100.
    const float g = (c.vertical ? text->placement.height : text->placement.width) / 2.0f;
    // At zero the two pieces would meet, and the checks below would pass without a gap.
    ASSERT_GT(g, 0.0f);
    const Point2D u = c.vertical ? Point2D{0, 1} : Point2D{1, 0};
    testkit::expectNear(asLine(items[0])->geometry.start, c.from, testkit::kComputedTolerance);
    testkit::expectNear(asLine(items[0])->geometry.end, {c.at.x - u.x * g, c.at.y - u.y * g},
                        testkit::kComputedTolerance);
    testkit::expectNear(asLine(items[1])->geometry.start, {c.at.x + u.x * g, c.at.y + u.y * g},
                        testkit::kComputedTolerance);
    testkit::expectNear(asLine(items[1])->geometry.end, c.to, testkit::kComputedTolerance);
    testkit::expectNear(asLine(items[2])->geometry.end, c.from,
                        testkit::kComputedTolerance);  // a head at each end
    testkit::expectNear(asLine(items[5])->geometry.end, c.to, testkit::kComputedTolerance);
  }
}

TEST(MeasureMarks, OffsetCopiesOfAnItemList) {
  testing::TreeWorkspace ws;
  LineItem* a = makeLine({0, 0}, {10, 0});
  a->number = 100;
  ws.add(a);
  LineItem* duplicate = makeLine({0, 0}, {10, 0});
  duplicate->number = 200;
  ws.add(duplicate);
  LineItem* c = makeLine({10, 0}, {10, 5});
  c->number = 300;
  ws.add(c);
  SectionCursor cursor;
  setSectionCursor(&ws.workspace, ws.root(), &cursor);
  ItemListEntry* entry = newItemListEntryFor(cursor, 100);
  // Widened to reach 300, so the entry covers all three lines and not just the first.
  entry->ranges->last = 300;
  // The list already holds a line, which shows that the copies go behind it: one line and two
  // copies make three.
  Item* list = makeLine({-1, -1}, {-2, -2});
  appendOffsetCopies(entry, 3, 4, &list);
  ItemListPtr owned(list);
  // Released before the copies are read, so they must not depend on the entry.
  releaseItemList(&entry);
  // The duplicate is checked away; the others are moved.
  const auto items = itemsOf(list);
  ASSERT_EQ(items.size(), 3u);
  testkit::expectNear(asLine(items[1])->geometry.start, {3, 4}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(items[1])->geometry.end, {13, 4}, testkit::kComputedTolerance);
  testkit::expectNear(asLine(items[2])->geometry.end, {13, 9}, testkit::kComputedTolerance);
  appendOffsetCopies(nullptr, 3, 4, &list);
  EXPECT_EQ(countItems(list), 3);
}

}  // namespace measure_marks_test
}  // namespace
}  // namespace engine
